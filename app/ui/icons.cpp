/*
 * Renders bundled SVG pictograms, tinted to a single colour, into cached pixmaps. tinted() does
 * the rendering and caching. TintedIconEngine wraps a name and a tint choice in a QIcon and
 * resolves the colour only when asked to paint, so a palette or scheme role reads whatever palette
 * or scheme is current at that moment. paintMaterialIcon draws straight onto a painter through the
 * same cache.
 */
#include "ui/icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <variant>

namespace kestrolan {

namespace {

// Material's opacity for disabled content.
constexpr qreal disabledOpacity = 0.38;

QString pathOf(const QString& name)
{
    return QStringLiteral(":/assets/icons/") + name + QStringLiteral(".svg");
}

QPixmap tinted(const QString& name, const QSize& size, const QColor& color)
{
    // The key holds the name, the pixel size and the ARGB value as eight hex digits, so a 48x48
    // opaque black icon is rendered once, under 48x48 and ff000000.
    const QString key = QStringLiteral("kestrolan-icon:%1:%2x%3:%4")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(pathOf(name));
    // An unreadable file or an empty size still yields a transparent picture, and that picture is
    // cached under the key too.
    if (svg.isValid() && !size.isEmpty()) {
        // The drawing fits the largest centred square, so a 48x32 request draws 32x32, offset 8
        // pixels to the right.
        const int side = std::min(size.width(), size.height());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter,
            QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
        // The shapes keep their coverage and take the colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

class TintedIconEngine final : public QIconEngine {
public:
    using Tint = std::variant<QPalette::ColorRole, SchemeRole, QColor>;

    TintedIconEngine(QString name, Tint tint)
        : m_name(std::move(name))
        , m_tint(std::move(tint))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Renders at device pixels and then marks the ratio, so at ratio 2 a 24x24 rect is drawn
        // from a 48x48 picture.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = tinted(m_name, rect.size() * ratio, colorFor(mode));
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return tinted(m_name, size, colorFor(mode));
    }

    QIconEngine* clone() const override { return new TintedIconEngine(m_name, m_tint); }
    QString key() const override { return QStringLiteral("kestrolan-tinted"); }
    QString iconName() override { return m_name; }

private:
    QColor colorFor(QIcon::Mode mode) const
    {
        const bool disabled = mode == QIcon::Disabled;
        if (const auto* role = std::get_if<QPalette::ColorRole>(&m_tint)) {
            return QApplication::palette().color(
                disabled ? QPalette::Disabled : QPalette::Active, *role);
        }
        if (const auto* role = std::get_if<SchemeRole>(&m_tint)) {
            // The palette of the application widget carries the scheme's disabled content.
            if (disabled)
                return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
            // SchemeRole is a pointer to a member, applied to the scheme of the current
            // application style.
            return schemeOf(QApplication::style()).*(*role);
        }
        QColor color = std::get<QColor>(m_tint);
        if (disabled)
            color.setAlphaF(color.alphaF() * disabledOpacity);
        return color;
    }

    QString m_name;
    Tint m_tint;
};

} // namespace

bool hasMaterialIcon(const QString& name)
{
    // An empty name is rejected before any file lookup.
    return !name.isEmpty() && QFile::exists(pathOf(name));
}

QIcon materialIcon(const QString& name, QPalette::ColorRole role)
{
    return QIcon(new TintedIconEngine(name, role));
}

QIcon materialIcon(const QString& name, SchemeRole role)
{
    return QIcon(new TintedIconEngine(name, role));
}

QIcon materialIcon(const QString& name, const QColor& color)
{
    return QIcon(new TintedIconEngine(name, color));
}

void paintMaterialIcon(
    QPainter& painter, const QString& name, const QRectF& rect, const QColor& color)
{
    // An unknown name draws nothing and adds nothing to the cache.
    if (!hasMaterialIcon(name))
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A fractional target size is rounded to whole device pixels here.
    QPixmap picture = tinted(name, (rect.size() * ratio).toSize(), color);
    picture.setDevicePixelRatio(ratio);
    painter.drawPixmap(rect, picture, QRectF(picture.rect()));
}

} // namespace kestrolan
