/*
 * A push button that, while busy, keeps its styled frame but swaps its label for a spinning
 * 270-degree arc. A looping animation drives the angle and repaints on each step, and setBusy
 * starts and stops it.
 */
#include "screens/shared/busy_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVariantAnimation>

namespace kestrolan {

namespace {

constexpr int circleSize = 20;
constexpr qreal strokeWidth = 2.5;

} // namespace

BusyButton::BusyButton(QWidget* parent)
    : QPushButton(parent)
    , m_turn(new QVariantAnimation(this))
{
    // One turn from 0 to 360 degrees each second, repeated without end (a loop count of -1) until
    // setBusy(false) stops it.
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toInt();
        update();
    });
}

void BusyButton::setBusy(bool busy)
{
    // Setting the state it already has does not restart the animation from zero.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        m_turn->start();
    else
        m_turn->stop();
    update();
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    if (!m_busy) {
        QPushButton::paintEvent(event);
        return;
    }
    // The frame is drawn as usual, only the label gives way to the circle, so the button keeps
    // its size and place.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::ButtonText), strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF circle(QPointF(), QSizeF(circleSize, circleSize));
    // Qt arc angles are in sixteenths of a degree, and the negative start turns the arc clockwise
    // as m_angle grows: at 90 it starts at -90 degrees and spans 270. The square is moved onto the
    // button's centre.
    painter.drawArc(
        circle.translated(QRectF(rect()).center() - circle.center()), -m_angle * 16, 270 * 16);
}

} // namespace kestrolan
