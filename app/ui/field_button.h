#pragma once

#include <QToolButton>

class QLineEdit;

namespace kestrolan {

// An icon button at the trailing end inside a text field, at the full touch size: a line
// edit's own actions get a target of about 22 pixels. It triggers `action` and shows its icon.
class FieldButton : public QToolButton {
    Q_OBJECT
public:
    FieldButton(QAction* action, QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLineEdit* m_field;
};

} // namespace kestrolan
