#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRgb>

#include <array>
#include <map>

class QPainter;

namespace kestrolan {

// The pulsing ring round a waiting marker, drawn once per phase step and colour and then laid
// as an image: a plant's worth of rings costs a frame a blit each instead of a polygon each.
// The cycle runs in `steps` steps, 30 a second, and a ring's centre sits on the nearest device
// pixel, so that an image drawn at one place is the ring a painter would draw there.
class RingSprites {
public:
    static constexpr int steps = 48;

    // Rings round markers of radius 8·s, on a device of `devicePixelRatio` pixels a logical one.
    RingSprites(double uiScale, qreal devicePixelRatio);

    // The step that phase t in [0, 1) falls in, and the phase that step draws.
    static int stepAt(double t);
    static double phaseOf(int step);

    // Where a ring round `centre` at `step` lies: its image's rectangle, in logical pixels.
    QRectF bounds(QPointF centre, int step) const;
    void paint(QPainter& painter, QRgb colour, QPointF centre, int step) const;

private:
    // Half an image's side, in device pixels: the ring at `step` with its antialiased edge.
    int halfSide(int step) const;
    const QImage& image(QRgb colour, int step) const;

    double m_uiScale;
    qreal m_ratio;
    // Made on first use: a frame needs the images of one step only.
    mutable std::map<QRgb, std::array<QImage, steps>> m_images;
};

} // namespace kestrolan
