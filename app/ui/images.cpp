#include "ui/images.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

namespace kestrolan {

namespace {

// Named by its suffix and not guessed: guessing asks every image format plug-in first and loads
// them all (with libjpeg), although Qt reads PNG by itself.
std::unique_ptr<QImageReader> readerFor(const QString& path)
{
    auto reader = std::make_unique<QImageReader>(path, QFileInfo(path).suffix().toLatin1());
    reader->setAutoDetectImageFormat(false);
    return reader;
}

// The half-size copy beside the picture when it is wide enough (its header tells), else the
// picture itself.
std::unique_ptr<QImageReader> smallestReaderFor(const QString& path, int width)
{
    const QFileInfo whole(path);
    const QString half = whole.path() + QLatin1Char('/') + whole.completeBaseName()
        + QStringLiteral("-half.") + whole.suffix();
    auto reader = readerFor(half);
    if (reader->canRead() && reader->size().width() >= width)
        return reader;
    return readerFor(path);
}

} // namespace

QPixmap bundledImage(const QString& path, int logicalWidth, qreal ratio)
{
    const int width = qRound(logicalWidth * ratio);
    const QString key = path + QLatin1Char('@') + QString::number(width);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const QImage source = smallestReaderFor(path, width)->read();
        if (source.isNull())
            return {};
        pixmap = QPixmap::fromImage(source.scaledToWidth(width, Qt::SmoothTransformation));
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace kestrolan
