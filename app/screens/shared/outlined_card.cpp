/*
 * A card widget that paints a rounded outline in a set colour and width, and repaints only when
 * the colour changes.
 */
#include "screens/shared/outlined_card.h"

#include <QPainter>

namespace kestrolan {

namespace {

constexpr double radius = 12;

} // namespace

OutlinedCard::OutlinedCard(int lineWidth, QWidget* parent)
    : QWidget(parent)
    , m_lineWidth(lineWidth)
{
}

void OutlinedCard::setOutline(QColor color)
{
    if (color == m_outline)
        return;
    m_outline = color;
    update();
}

void OutlinedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_outline, m_lineWidth));
    painter.setBrush(Qt::NoBrush);
    // An inset of half the line width keeps the whole stroke inside the widget: a 4 px line sits 2
    // px in.
    const double inset = m_lineWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

} // namespace kestrolan
