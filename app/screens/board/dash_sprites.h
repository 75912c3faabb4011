#pragma once

#include <QImage>
#include <QLineF>
#include <QRgb>

#include <map>
#include <tuple>

class QPainter;

namespace kestrolan {

// The dashes of the board's call lines, laid as images: a whole dash along a line's segment
// is the same capsule each time but for where it starts, so it is drawn once per colour,
// direction and quarter of a device pixel and then blitted, a fifth of the cost of filling its
// polygon. Dashes cut short at a corner or an end are filled as polygons.
class DashSprites {
public:
    // Whole dashes are `length` long; the device has `devicePixelRatio` pixels a logical one.
    DashSprites(double length, qreal devicePixelRatio);

    // A dash from `dash.p1()` to `dash.p2()` with round ends, `halfWidth` from its line.
    void paint(QPainter& painter, const QLineF& dash, QRgb colour, double halfWidth) const;

private:
    using Key = std::tuple<QRgb, int, int, int, int>;
    struct Sprite {
        QImage image;
        // Where the image's top left corner lies from the dash's start pixel, in device pixels.
        QPoint offset;
    };
    const Sprite& sprite(const Key& key, double halfWidth) const;

    double m_length;
    qreal m_ratio;
    // Made on first use and kept for the scene's life.
    mutable std::map<Key, Sprite> m_sprites;
};

} // namespace kestrolan
