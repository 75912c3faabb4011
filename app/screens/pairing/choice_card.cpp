/*
 * Paints one selectable card for the setup screen's list, drawing the whole face by hand in
 * paintEvent from the widget palette. The checked state decides the fill, the border width and
 * whether a check mark takes room at the right edge. The name and the optional tag are then laid
 * out in the space left between the left glyph and that right bound.
 */
#include "screens/pairing/choice_card.h"

#include "ui/fonts.h"
#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrolan {

namespace {

constexpr int padding = 16;
constexpr int glyphSize = 28;
constexpr qreal radius = 12;

} // namespace

ChoiceCard::ChoiceCard(const QIcon& icon, const QString& name, const QString& tag, QWidget* parent)
    : QAbstractButton(parent)
    , m_tag(tag)
{
    setIcon(icon);
    setText(name);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ChoiceCard::sizeHint() const
{
    return { 320, cardHeight };
}

void ChoiceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const bool chosen = isChecked();
    const QColor accent = colors.color(QPalette::Highlight);

    QPainterPath shape;
    // Inset by one pixel so that the pen, two pixels wide when chosen, stays inside the widget and
    // is not clipped at its edges.
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    QColor fill = chosen ? accent : colors.color(QPalette::Base);
    // When chosen, the accent fills the card only as a faint tint, so the name drawn in the Text
    // colour stays readable over it.
    if (chosen)
        fill.setAlphaF(0.14f);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(chosen ? accent : colors.color(QPalette::Mid), chosen ? 2 : 1));
    painter.drawPath(shape);

    const int middle = height() / 2;
    icon().paint(&painter, QRect(padding, middle - glyphSize / 2, glyphSize, glyphSize));

    int right = width() - padding;
    if (chosen) {
        const QRect mark(right - glyphSize, middle - glyphSize / 2, glyphSize, glyphSize);
        const QIcon check = materialIcon(QStringLiteral("check_circle"), accent);
        // If the icon set gives no check_circle glyph, a three-point tick is drawn by hand in the
        // same square instead.
        if (check.isNull()) {
            painter.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF({ mark.topLeft() + QPointF(5, 14),
                mark.topLeft() + QPointF(11, 20), mark.topLeft() + QPointF(23, 8) }));
        } else {
            check.paint(&painter, mark);
        }
        // The text area shrinks so an elided name never runs under the mark: at width 320, right
        // goes from 304 to 276 - 16 = 260.
        right = mark.left() - padding;
    }

    // Text starts after the left glyph and its padding on both sides: 16 + 28 + 16 = 60 pixels in.
    const int left = padding + glyphSize + padding;
    QFont nameFont = font();
    nameFont = scaledFont(nameFont, 1.15);
    nameFont.setWeight(QFont::Medium);
    const QFontMetrics nameMetrics(nameFont);
    QFont tagFont = font();
    tagFont = scaledFont(tagFont, 0.9);
    const QFontMetrics tagMetrics(tagFont);
    // The name and tag are centred together as one block; the tag adds its height plus a 2-pixel
    // gap only when present, so a card without a tag centres the name alone on the middle line.
    const int textHeight = nameMetrics.height() + (m_tag.isEmpty() ? 0 : tagMetrics.height() + 2);
    int top = middle - textHeight / 2;

    painter.setFont(nameFont);
    painter.setPen(colors.color(QPalette::Text));
    painter.drawText(QRect(left, top, right - left, nameMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(text(), Qt::ElideRight, right - left));
    if (!m_tag.isEmpty()) {
        top += nameMetrics.height() + 2;
        painter.setFont(tagFont);
        painter.setPen(accent);
        painter.drawText(QRect(left, top, right - left, tagMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, m_tag);
    }
}

} // namespace kestrolan
