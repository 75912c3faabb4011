#pragma once

#include <QWidget>

namespace kestrolan {

// A box in the board's panel colour with rounded corners: the figures' tiles and the empty
// list. Painted rather than styled, so that no style sheet reaches into the labels inside.
class BoardPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrolan
