/*
 * Works out and paints the big button for one call type. The free functions decide whether the
 * type can be called, which detail line it shows and how large its type and pictogram are for a
 * given row height. CallButton feeds its own height into those metrics. layOutContent turns them
 * into a Content record in unscaled coordinates, and paintEvent centres that record inside the
 * padding, shrinking it when it overflows. Painting reads three pieces of state set by setState:
 * the enabled flag, whether a call is open and whether it is waiting; nothing is cached between
 * paints.
 */
#include "screens/location/call_button.h"

#include "l10n/app_localizations.h"
#include "ui/contrast.h"
#include "ui/icons.h"
#include "ui/style.h"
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
constexpr double detailIconGap = 6;
const QString waitingPictogram = QStringLiteral("wifi_off");

// Rounds the pixel size to the nearest integer and keeps it at least 1, since a pixel size below 1
// is not accepted by QFont.
QFont sized(QFont font, double pixels, QFont::Weight weight)
{
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

} // namespace

// A transport type with an empty target list stays disabled even when idle. Waiting for the
// network is not an input here, so a waiting call leaves the button enabled.
bool callButtonEnabled(const CallType& type, bool hasOpenCall, bool inFlight)
{
    const bool nowhereToGo = type.flow == CallFlow::transport && type.targets.empty();
    return !inFlight && !hasOpenCall && !nowhereToGo;
}

// Checked in priority order: an open call wins over waiting, and waiting wins over a lone
// destination. A transport type with two or more targets gets no detail line.
std::optional<QString> callButtonDetail(const CallType& type, bool hasOpenCall, bool waiting)
{
    if (hasOpenCall)
        return texts().callOpenLabel();
    if (waiting)
        return texts().callWaitingForNetwork();
    if (type.flow == CallFlow::transport && type.targets.size() == 1)
        return QStringLiteral("→ ") + type.targets.front().name;
    return std::nullopt;
}

CallButtonMetrics callButtonMetrics(double height, bool hasPictogram, double sizeFactor)
{
    // A zero, negative or non-finite height falls back to 84 × sizeFactor, the smallest grid row.
    const double h = std::isfinite(height) && height > 0 ? height : 84 * sizeFactor;
    // The type is a standard row's of the same height, times the factor: a larger text size
    // gets lower rows than the standard size on the same window (a taller top bar, taller list
    // rows), and its name must still be the larger one. The pictogram stands over the name
    // only where a standard row of height / sizeFactor would have it there.
    const double standard = h / sizeFactor;
    CallButtonMetrics metrics;
    // Example at factor 1 and height 100: fontSize clamp(20, 18, 32) = 20, smallSize clamp(12, 13,
    // 18) = 13, no large pictogram since 100 < 110, pictogram 24. At height 200: 32, 18, large
    // pictogram clamp(60, 32, 64) = 60.
    metrics.fontSize = std::clamp(h * 0.2, 18.0, 32.0);
    metrics.smallSize = std::clamp(metrics.fontSize * 0.6, 13.0, 18.0);
    metrics.largePictogram = hasPictogram && standard >= 110;
    metrics.pictogramSize
        = metrics.largePictogram ? std::clamp(standard * 0.3, 32.0, 64.0) : metrics.fontSize * 1.2;
    metrics.fontSize *= sizeFactor;
    metrics.smallSize *= sizeFactor;
    metrics.pictogramSize *= sizeFactor;
    return metrics;
}

// Ends with setState(false, false, false). Both flags start false, so the only thing it can change
// is the enabled state, which turns off a transport type with no targets.
CallButton::CallButton(
    CallType type, QColor color, std::optional<QString> pictogram, QWidget* parent)
    : QAbstractButton(parent)
    , m_type(std::move(type))
    , m_color(color)
    , m_pictogram(std::move(pictogram))
{
    // The object name carries the type id so each button can be found on its own.
    setObjectName(QStringLiteral("callButton_") + m_type.id);
    setText(m_type.name);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setState(false, false, false);
}

void CallButton::setState(bool hasOpenCall, bool inFlight, bool waiting)
{
    const bool enabled = callButtonEnabled(m_type, hasOpenCall, inFlight);
    // Returns early when nothing visible changes, so repeated state pushes cause no repaint.
    if (hasOpenCall == m_hasOpenCall && waiting == m_waiting && enabled == isEnabled())
        return;
    m_hasOpenCall = hasOpenCall;
    m_waiting = waiting;
    setEnabled(enabled);
    update();
}

void CallButton::changeEvent(QEvent* event)
{
    // The detail strings come from texts() at paint time, so a language change only needs a
    // repaint.
    if (event->type() == QEvent::LanguageChange)
        update();
    QAbstractButton::changeEvent(event);
}

// Where the pictogram, the name's lines and the detail line go, in the content's own
// coordinates before it is centred and, when it does not fit, scaled down.
struct CallButton::Content {
    CallButtonMetrics metrics;
    bool leadingPictogram = false;
    double leading = 0;
    QFont nameFont;
    QFont smallFont;
    QStringList lines;
    double lineHeight = 0;
    std::optional<QString> detail;
    // The pictogram before the detail line of a call that waits for the network.
    bool detailIcon = false;
    QString detailText;
    double detailHeight = 0;
    double columnUsed = 0;
    double columnHeight = 0;
    double width = 0;
    double height = 0;
};

// The face fills the whole widget. The content is drawn in its own coordinates: its centre is
// moved onto the inner rectangle's centre and it is scaled by fitScale, so content that is too
// large shrinks about the middle.
void CallButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintFace(painter);

    const QRectF inner = innerRect();
    const Content content = layOutContent(inner.width());
    const double scale = fitScale(content, inner);
    painter.translate(inner.center());
    painter.scale(scale, scale);
    painter.translate(-content.width / 2, -content.height / 2);
    paintContent(painter, content);
}

// Runs the same layout and fit as paintEvent, so the value matches what is drawn.
double CallButton::nameSize() const
{
    const QRectF inner = innerRect();
    const Content content = layOutContent(inner.width());
    return content.metrics.fontSize * fitScale(content, inner);
}

QRectF CallButton::innerRect() const
{
    return QRectF(rect()).adjusted(paddingX, paddingY, -paddingX, -paddingY);
}

double CallButton::fitScale(const Content& content, const QRectF& inner)
{
    // Never enlarges. The height is floored at 1 so that an empty content height cannot divide by
    // zero.
    return std::min(
        { 1.0, inner.width() / content.width, inner.height() / std::max(content.height, 1.0) });
}

QColor CallButton::face() const
{
    QColor background = m_color;
    if (!isEnabled())
        background.setAlphaF(disabledOpacity);
    return background;
}

void CallButton::paintFace(QPainter& painter) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, face());
    if (isDown())
        painter.fillPath(shape, QColor(0, 0, 0, 40));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 4));
        // A 4-pixel pen centred on a rectangle inset by 2 puts the ring's outer edge on the
        // widget's edge, so the stroke is not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
}

CallButton::Content CallButton::layOutContent(double innerWidth) const
{
    Content c;
    c.metrics = callButtonMetrics(height(), m_pictogram.has_value(), sizeFactor());
    // A small pictogram sits to the left of the text column; a large one stands above the name
    // inside the column, so it takes no leading width.
    c.leadingPictogram = m_pictogram && !c.metrics.largePictogram;
    c.leading = c.leadingPictogram ? c.metrics.pictogramSize + pictogramGap : 0;
    // The column is at least 1 wide, so the eliding and the line clamping always get a positive
    // width.
    const double columnWidth = std::max(1.0, innerWidth - c.leading);

    c.nameFont = sized(font(), c.metrics.fontSize, QFont::DemiBold);
    c.smallFont = sized(font(), c.metrics.smallSize, QFont::Medium);
    // The name is wrapped to at most two lines at the column width.
    c.lines = clampedLines(m_type.name, c.nameFont, columnWidth, 2);
    c.lineHeight = c.metrics.fontSize * nameLineHeight;
    c.detail = callButtonDetail(m_type, m_hasOpenCall, m_waiting);
    // The waiting pictogram shows only when the waiting text is the detail actually chosen; an
    // open call's label takes precedence.
    c.detailIcon = m_waiting && !m_hasOpenCall;
    const QFontMetricsF smallMetrics(c.smallFont);
    c.detailHeight = smallMetrics.height();
    // The icon is a square as tall as the small font's line, plus a gap, and the detail text is
    // elided to what remains.
    const double iconRoom = c.detailIcon ? c.detailHeight + detailIconGap : 0;
    c.detailText = c.detail
        ? smallMetrics.elidedText(*c.detail, Qt::ElideRight, std::max(1.0, columnWidth - iconRoom))
        : QString();

    // The column is as wide as its widest item (large pictogram, a name line, or icon plus
    // detail), capped at the column width, so short names give narrow content that is centred
    // rather than left-aligned.
    double columnUsed = c.metrics.largePictogram ? c.metrics.pictogramSize : 0;
    for (const QString& line : c.lines)
        columnUsed = std::max(columnUsed, QFontMetricsF(c.nameFont).horizontalAdvance(line));
    if (c.detail)
        columnUsed = std::max(columnUsed, iconRoom + smallMetrics.horizontalAdvance(c.detailText));
    c.columnUsed = std::min(columnUsed, columnWidth);
    c.columnHeight = (c.metrics.largePictogram ? c.metrics.pictogramSize : 0)
        + c.lines.size() * c.lineHeight + (c.detail ? c.detailHeight : 0);

    c.width = c.leading + c.columnUsed;
    // A leading pictogram taller than the text column sets the content height.
    c.height = std::max(c.columnHeight, c.leadingPictogram ? c.metrics.pictogramSize : 0.0);
    return c;
}

void CallButton::paintContent(QPainter& painter, const Content& c) const
{
    // The faded face of an open call lets the page through; the ink is chosen on what shows.
    const QColor ink = readableInk(composited(face(), palette().color(QPalette::Window)));
    // The leading pictogram is centred vertically against the whole content, and the column is
    // centred the same way below.
    const double pictogram = c.metrics.pictogramSize;
    if (c.leadingPictogram)
        paintMaterialIcon(painter, *m_pictogram,
            QRectF(0, (c.height - pictogram) / 2, pictogram, pictogram), ink);
    double y = (c.height - c.columnHeight) / 2;
    const double columnLeft = c.leading;
    if (c.metrics.largePictogram) {
        paintMaterialIcon(painter, *m_pictogram,
            QRectF(columnLeft + (c.columnUsed - pictogram) / 2, y, pictogram, pictogram), ink);
        y += pictogram;
    }
    painter.setPen(ink);
    painter.setFont(c.nameFont);
    for (const QString& line : c.lines) {
        painter.drawText(QRectF(columnLeft, y, c.columnUsed, c.lineHeight), Qt::AlignCenter, line);
        y += c.lineHeight;
    }
    if (c.detail) {
        painter.setFont(c.smallFont);
        QRectF line(columnLeft, y, c.columnUsed, c.detailHeight);
        if (c.detailIcon) {
            // The pictogram and the words are centred together.
            const double icon = c.detailHeight;
            const double words = QFontMetricsF(c.smallFont).horizontalAdvance(c.detailText);
            // The pair is centred in the column; when it is wider than the column the left offset
            // is clamped to 0.
            const double left
                = columnLeft + std::max(0.0, (c.columnUsed - icon - detailIconGap - words) / 2);
            paintMaterialIcon(painter, waitingPictogram, QRectF(left, y, icon, icon), ink);
            // The text rectangle is narrowed to the measured words right after the icon, so
            // AlignCenter no longer moves the words away from it.
            line = QRectF(left + icon + detailIconGap, y, words + 1, c.detailHeight);
        }
        painter.drawText(line, Qt::AlignCenter, c.detailText);
    }
}

} // namespace kestrolan
