/*
 * Draws one named bundled pictogram in a single colour, filling a fixed square whose side the
 * owner can change.
 */
#include "screens/board/board_icon.h"

#include "ui/icons.h"

#include <QPainter>

namespace kestrolan {

BoardIcon::BoardIcon(const QString& name, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_color(color)
{
    setSide(24);
}

void BoardIcon::setSide(int side)
{
    setFixedSize(side, side);
}

void BoardIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The icon stretches over the widget's whole rectangle.
    paintMaterialIcon(painter, m_name, QRectF(rect()), m_color);
}

} // namespace kestrolan
