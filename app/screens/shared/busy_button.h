#pragma once

#include <QPushButton>

class QVariantAnimation;

namespace kestrolan {

// A push button that shows a small turning progress circle in place of its label while the
// request it started runs.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(QWidget* parent = nullptr);

    bool busy() const { return m_busy; }
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_busy = false;
    int m_angle = 0;
    QVariantAnimation* m_turn;
};

} // namespace kestrolan
