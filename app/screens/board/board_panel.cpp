/*
 * Paints the panel as an antialiased rounded rectangle with a radius of 10 and no outline, in the
 * board's panel colour, over the widget's whole rectangle.
 */
#include "screens/board/board_panel.h"

#include "screens/board/board_look.h"

#include <QPainter>

namespace kestrolan {

void BoardPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(boardColors::panel));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace kestrolan
