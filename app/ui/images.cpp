#include "ui/images.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

namespace kestrolan {

QPixmap bundledImage(const QString& path, int logicalWidth, qreal ratio)
{
    const int width = qRound(logicalWidth * ratio);
    const QString key = path + QLatin1Char('@') + QString::number(width);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Named by its suffix and not guessed: guessing asks every image format plug-in first
        // and loads them all (with libjpeg), although Qt reads PNG by itself.
        QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QImage whole = reader.read();
        if (whole.isNull())
            return {};
        pixmap = QPixmap::fromImage(whole.scaledToWidth(width, Qt::SmoothTransformation));
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace kestrolan
