#pragma once

#include <QPixmap>
#include <QString>

namespace kestrolan {

// A bundled picture (a resource path, its format named by its suffix) at a logical width, sharp at
// `ratio` device pixels a logical one; null when it cannot be read. Only the scaled picture is
// cached: the pictures are drawn large for high-density screens (the product image takes 2.5 MB
// decoded) and never shown at that size, so they are read as a QImage, which unlike QPixmap::load
// leaves no copy of the whole picture in the pixmap cache.
QPixmap bundledImage(const QString& path, int logicalWidth, qreal ratio);

} // namespace kestrolan
