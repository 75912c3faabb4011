#pragma once

#include <QPixmap>
#include <QString>

namespace kestrolan {

// A bundled picture (a resource path, its format named by its suffix) at a logical width, sharp
// at `ratio` device pixels a logical one; null when it cannot be read. The pictures are drawn
// large for high-density screens, and decoding costs by the pixel (the product image took 10 ms
// of the start at full size), so a half-size copy beside one ("name-half.png") is read instead
// whenever it is wide enough. Only the scaled picture is cached: read as a QImage, unlike
// QPixmap::load, the whole picture leaves no copy in the pixmap cache.
QPixmap bundledImage(const QString& path, int logicalWidth, qreal ratio);

} // namespace kestrolan
