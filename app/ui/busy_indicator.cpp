/*
 * Draws a 270° arc that turns 12° on each tick of a 16 ms timer; the timer runs only between a
 * show and a hide.
 */
#include "ui/busy_indicator.h"

#include <QPainter>
#include <QTimer>

namespace kestrolan {

BusyIndicator::BusyIndicator(int diameter, QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setFixedSize(diameter, diameter);
    connect(m_timer, &QTimer::timeout, this, [this]() {
        // Stays within 0 to 359: 30 ticks make a full turn, about 480 ms.
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void BusyIndicator::setDiameter(int diameter)
{
    setFixedSize(diameter, diameter);
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // 2.5 px at the splash's 22 px.
    const double stroke = width() * 2.5 / 22.0;
    painter.setPen(QPen(QColor(0xFF, 0xA0, 0x00), stroke, Qt::SolidLine, Qt::RoundCap));
    const double inset = stroke / 2;
    // Qt counts arcs in sixteenths of a degree, counterclockwise; the negated angle turns it
    // clockwise, and the half-stroke inset keeps the round caps inside the widget.
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent*)
{
    m_timer->start(16);
}

void BusyIndicator::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

} // namespace kestrolan
