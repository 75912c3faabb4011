#include "screens/location/call_button.h"

#include "l10n/app_localizations.h"
#include "ui/icons.h"
#include "ui/text_lines.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrolan {

namespace {

constexpr double radius = 16;
constexpr double paddingX = 12;
constexpr double paddingY = 8;
constexpr double pictogramGap = 10;
constexpr double nameLineHeight = 1.15;
constexpr double disabledOpacity = 0.35;

QFont sized(QFont font, double pixels, QFont::Weight weight)
{
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

} // namespace

bool callButtonEnabled(const CallType& type, bool hasOpenCall, bool inFlight)
{
    const bool nowhereToGo = type.flow == CallFlow::transport && type.targets.empty();
    return !inFlight && !hasOpenCall && !nowhereToGo;
}

std::optional<QString> callButtonDetail(const CallType& type, bool hasOpenCall)
{
    if (hasOpenCall)
        return texts().callOpenLabel();
    if (type.flow == CallFlow::transport && type.targets.size() == 1)
        return QStringLiteral("→ ") + type.targets.front().name;
    return std::nullopt;
}

CallButtonMetrics callButtonMetrics(double height, bool hasPictogram)
{
    const double h = std::isfinite(height) && height > 0 ? height : 84;
    CallButtonMetrics metrics;
    metrics.fontSize = std::clamp(h * 0.2, 18.0, 32.0);
    metrics.smallSize = std::clamp(metrics.fontSize * 0.6, 13.0, 18.0);
    metrics.largePictogram = hasPictogram && h >= 110;
    metrics.pictogramSize
        = metrics.largePictogram ? std::clamp(h * 0.3, 32.0, 64.0) : metrics.fontSize * 1.2;
    return metrics;
}

CallButton::CallButton(
    CallType type, QColor color, std::optional<QString> pictogram, QWidget* parent)
    : QAbstractButton(parent)
    , m_type(std::move(type))
    , m_color(color)
    , m_pictogram(std::move(pictogram))
{
    setObjectName(QStringLiteral("callButton_") + m_type.id);
    setText(m_type.name);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setState(false, false);
}

void CallButton::setState(bool hasOpenCall, bool inFlight)
{
    const bool enabled = callButtonEnabled(m_type, hasOpenCall, inFlight);
    if (hasOpenCall == m_hasOpenCall && enabled == isEnabled())
        return;
    m_hasOpenCall = hasOpenCall;
    setEnabled(enabled);
    update();
}

void CallButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        update();
    QAbstractButton::changeEvent(event);
}

void CallButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QColor background = m_color;
    if (!isEnabled())
        background.setAlphaF(disabledOpacity);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, background);
    if (isDown())
        painter.fillPath(shape, QColor(0, 0, 0, 40));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 4));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }

    const CallButtonMetrics metrics = callButtonMetrics(height(), m_pictogram.has_value());
    const QRectF inner = QRectF(rect()).adjusted(paddingX, paddingY, -paddingX, -paddingY);
    const bool leadingPictogram = m_pictogram && !metrics.largePictogram;
    const double leading = leadingPictogram ? metrics.pictogramSize + pictogramGap : 0;
    const double columnWidth = std::max(1.0, inner.width() - leading);

    const QFont nameFont = sized(font(), metrics.fontSize, QFont::DemiBold);
    const QFont smallFont = sized(font(), metrics.smallSize, QFont::Medium);
    const QStringList lines = clampedLines(m_type.name, nameFont, columnWidth, 2);
    const double lineHeight = metrics.fontSize * nameLineHeight;
    const std::optional<QString> detail = callButtonDetail(m_type, m_hasOpenCall);
    const QFontMetricsF smallMetrics(smallFont);
    const QString detailText
        = detail ? smallMetrics.elidedText(*detail, Qt::ElideRight, columnWidth) : QString();

    double columnUsed = metrics.largePictogram ? metrics.pictogramSize : 0;
    for (const QString& line : lines)
        columnUsed = std::max(columnUsed, QFontMetricsF(nameFont).horizontalAdvance(line));
    if (detail)
        columnUsed = std::max(columnUsed, smallMetrics.horizontalAdvance(detailText));
    columnUsed = std::min(columnUsed, columnWidth);
    const double columnHeight = (metrics.largePictogram ? metrics.pictogramSize : 0)
        + lines.size() * lineHeight + (detail ? smallMetrics.height() : 0);

    const double contentWidth = leading + columnUsed;
    const double contentHeight
        = std::max(columnHeight, leadingPictogram ? metrics.pictogramSize : 0.0);
    const double scale = std::min(
        { 1.0, inner.width() / contentWidth, inner.height() / std::max(contentHeight, 1.0) });

    painter.translate(inner.center());
    painter.scale(scale, scale);
    painter.translate(-contentWidth / 2, -contentHeight / 2);

    const QColor ink = Qt::white;
    if (leadingPictogram) {
        paintMaterialIcon(painter, *m_pictogram,
            QRectF(0, (contentHeight - metrics.pictogramSize) / 2, metrics.pictogramSize,
                metrics.pictogramSize),
            ink);
    }
    double y = (contentHeight - columnHeight) / 2;
    const double columnLeft = leading;
    if (metrics.largePictogram) {
        paintMaterialIcon(painter, *m_pictogram,
            QRectF(columnLeft + (columnUsed - metrics.pictogramSize) / 2, y, metrics.pictogramSize,
                metrics.pictogramSize),
            ink);
        y += metrics.pictogramSize;
    }
    painter.setPen(ink);
    painter.setFont(nameFont);
    for (const QString& line : lines) {
        painter.drawText(QRectF(columnLeft, y, columnUsed, lineHeight), Qt::AlignCenter, line);
        y += lineHeight;
    }
    if (detail) {
        painter.setFont(smallFont);
        painter.drawText(
            QRectF(columnLeft, y, columnUsed, smallMetrics.height()), Qt::AlignCenter, detailText);
    }
}

} // namespace kestrolan
