/*
 * Builds the icons of the pairing screens: a Material pictogram when one exists under the name, or
 * else a bundled SVG tinted to a single colour at two pixel densities.
 */
#include "screens/pairing_icons.h"

#include "ui/icons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace kestrolan {

QIcon pairingIcon(const QString& name, const QColor& color, int size)
{
    if (hasMaterialIcon(name))
        return materialIcon(name, color);
    // A name found in neither source gives a null icon.
    const QString path = QStringLiteral(":/assets/intro/%1.svg").arg(name);
    if (!QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    QIcon icon;
    // Two densities, so the icon stays sharp on the tablets' scaled screens.
    for (const int scale : { 1, 2 }) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // SourceIn keeps only the pixels the SVG drew and repaints them in `color`, so the shape
        // becomes a flat silhouette that keeps its antialiased edges.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace kestrolan
