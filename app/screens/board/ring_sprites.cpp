/*
 * Each ring is drawn once per colour and step into a cached image, then blitted onto the painter
 * at its centre snapped to a device pixel. bounds() and image() both size from halfSide(), so the
 * rectangle a frame clears matches the image drawn into it.
 */
#include "screens/board/ring_sprites.h"

#include "screens/board/plan_scene.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrolan {

RingSprites::RingSprites(double uiScale, qreal devicePixelRatio)
    : m_uiScale(uiScale)
    , m_ratio(devicePixelRatio)
{
}

int RingSprites::stepAt(double t)
{
    // The phase is floored to a step and clamped into range: t = 0.5 gives step 24, t = 1.0 would
    // give 48 and is clamped to 47, and a negative t gives 0.
    return std::clamp(int(std::floor(t * steps)), 0, steps - 1);
}

double RingSprites::phaseOf(int step)
{
    return double(step) / steps;
}

int RingSprites::halfSide(int step) const
{
    const PlanScene::Pulse pulse = PlanScene::pulse(phaseOf(step), 8 * m_uiScale);
    // The ring's radius plus half its stroke, in device pixels and rounded up; the extra pixel
    // leaves room for the antialiased fringe.
    return int(std::ceil((pulse.radius + PlanScene::ringWidth(m_uiScale) / 2) * m_ratio)) + 1;
}

QRectF RingSprites::bounds(QPointF centre, int step) const
{
    // Snapping keeps the ring's centre on a whole device pixel, where the image's centre (half,
    // half) lies. For example, at ratio 2, x = 10.3 gives 20.6, which rounds to 21, so x becomes
    // 10.5.
    const QPointF snapped
        = QPointF(std::round(centre.x() * m_ratio), std::round(centre.y() * m_ratio)) / m_ratio;
    const double half = halfSide(step) / m_ratio;
    return QRectF(snapped - QPointF(half, half), QSizeF(2 * half, 2 * half));
}

void RingSprites::paint(QPainter& painter, QRgb colour, QPointF centre, int step) const
{
    painter.drawImage(bounds(centre, step).topLeft(), image(colour, step));
}

const QImage& RingSprites::image(QRgb colour, int step) const
{
    // A colour's first use adds an array of null images; a null image means that step has not been
    // drawn yet.
    QImage& made = m_images[colour][std::size_t(step)];
    if (made.isNull()) {
        const int half = halfSide(step);
        made = QImage(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
        // With the device pixel ratio set, the image covers 2·half/ratio logical pixels, which is
        // exactly the size bounds() returns.
        made.setDevicePixelRatio(m_ratio);
        made.fill(Qt::transparent);
        QPainter painter(&made);
        painter.setRenderHint(QPainter::Antialiasing);
        PlanScene::paintRing(
            painter, colour, QPointF(half, half) / m_ratio, phaseOf(step), m_uiScale);
    }
    return made;
}

} // namespace kestrolan
