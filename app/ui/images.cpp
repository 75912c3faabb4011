#include "ui/images.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

namespace kestrolan {

namespace {

// The half-size copy beside the picture when it is at least `width` wide (its header tells),
// else the picture itself. The format is named by the suffix and not guessed: guessing asks
// every image format plug-in first and loads them all (with libjpeg), although Qt reads PNG by
// itself.
QImage readAtLeast(const QString& path, int width)
{
    const QFileInfo whole(path);
    QImageReader reader(whole.path() + QLatin1Char('/') + whole.completeBaseName()
            + QStringLiteral("-half.") + whole.suffix(),
        whole.suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (reader.size().width() < width)
        reader.setFileName(path);
    return reader.read();
}

} // namespace

QPixmap bundledImage(const QString& path, int logicalWidth, qreal ratio)
{
    const int width = qRound(logicalWidth * ratio);
    const QString key = path + QLatin1Char('@') + QString::number(width);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const QImage source = readAtLeast(path, width);
        if (source.isNull())
            return {};
        pixmap = QPixmap::fromImage(source.scaledToWidth(width, Qt::SmoothTransformation));
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace kestrolan
