#pragma once

#include <QLabel>

namespace kestrolan {

// A one-line label that cuts its text with an ellipsis instead of growing the layout. Its text
// is always plain: names from the server go through it.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrolan
