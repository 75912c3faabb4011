/*
 * Caches antialiased images of whole-length dashes and blits them instead of filling each dash's
 * polygon. paint() turns a dash into a key of colour, direction in quarter degrees, sub-pixel
 * start and half-width, and sprite() renders that key's image the first time it is asked for.
 * Dashes of any other length are filled directly as capsules. The cache is a mutable map, so
 * painting stays const.
 */
#include "screens/board/dash_sprites.h"

#include "screens/board/plan_geometry.h"

#include <QPainter>

#include <cmath>

namespace kestrolan {

namespace {

// Directions in quarters of a degree: a whole dash turned by an eighth of a degree moves its
// far end by a twentieth of a pixel on a 4K wall.
constexpr double anglesPerDegree = 4;
// Starts in quarters of a device pixel.
constexpr int subpixels = 4;

} // namespace

DashSprites::DashSprites(double length, qreal devicePixelRatio)
    : m_length(length)
    , m_ratio(devicePixelRatio)
{
}

void DashSprites::paint(QPainter& painter, const QLineF& dash, QRgb colour, double halfWidth) const
{
    // Only dashes of the configured length can match a sprite; a dash cut short at a corner or an
    // end differs by more than the tolerance and is filled as a polygon.
    if (std::abs(dash.length() - m_length) > 1e-6) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(colour));
        painter.drawPolygon(plan::capsule(dash, halfWidth));
        return;
    }
    // The start in device pixels splits into a whole pixel and a fraction rounded to quarters; a
    // fraction that rounds to 4 carries into the pixel: x 10.9 gives whole 10, fx lround(3.6) = 4,
    // pixel 11, fx 0.
    const QPointF start = dash.p1() * m_ratio;
    const QPoint whole(int(std::floor(start.x())), int(std::floor(start.y())));
    int fx = int(std::lround((start.x() - whole.x()) * subpixels));
    int fy = int(std::lround((start.y() - whole.y()) * subpixels));
    const QPoint pixel = whole + QPoint(fx / subpixels, fy / subpixels);
    fx %= subpixels;
    fy %= subpixels;
    // atan2 gives the direction in quarter degrees, between -720 and 720.
    const int angle
        = int(std::lround(std::atan2(dash.dy(), dash.dx()) * 180 / M_PI * anglesPerDegree));
    const Sprite& made
        = sprite({ colour, angle, fx, fy, int(std::lround(halfWidth * m_ratio * 64)) }, halfWidth);
    // The sprite's offset is added in device pixels, then the sum is divided back into the
    // painter's logical coordinates.
    painter.drawImage(QPointF(pixel + made.offset) / m_ratio, made.image);
}

const DashSprites::Sprite& DashSprites::sprite(const Key& key, double halfWidth) const
{
    // operator[] inserts an empty sprite on a miss, and a null image marks it as not yet drawn.
    Sprite& made = m_sprites[key];
    if (!made.image.isNull())
        return made;
    const QRgb colour = std::get<0>(key);
    const double radians = std::get<1>(key) / anglesPerDegree * M_PI / 180;
    // In device pixels, from the start pixel's corner.
    const QPointF from(double(std::get<2>(key)) / subpixels, double(std::get<3>(key)) / subpixels);
    const QPointF to = from + QPointF(std::cos(radians), std::sin(radians)) * m_length * m_ratio;
    // One device pixel beyond the half-width leaves room for the antialiased edge.
    const double reach = halfWidth * m_ratio + 1;
    const QPoint topLeft(int(std::floor(std::min(from.x(), to.x()) - reach)),
        int(std::floor(std::min(from.y(), to.y()) - reach)));
    const QPoint bottomRight(int(std::ceil(std::max(from.x(), to.x()) + reach)),
        int(std::ceil(std::max(from.y(), to.y()) + reach)));
    made.offset = topLeft;
    made.image = QImage(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y(),
        QImage::Format_ARGB32_Premultiplied);
    // The image is sized in device pixels; the ratio lets the painter below work in logical units.
    made.image.setDevicePixelRatio(m_ratio);
    made.image.fill(Qt::transparent);
    QPainter painter(&made.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colour));
    // The dash's ends are moved into the image's frame and divided by the ratio, because the
    // painter works in logical units.
    painter.drawPolygon(plan::capsule(
        QLineF(QPointF(from - topLeft) / m_ratio, QPointF(to - topLeft) / m_ratio), halfWidth));
    return made;
}

} // namespace kestrolan
