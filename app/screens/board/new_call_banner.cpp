/*
 * Paints the new-call banner itself: an amber rounded box, a bell icon, then the text elided to
 * fit. naturalWidth and sizeHint use the same spacing as paintEvent, which is 14 scaled pixels at
 * each side, a 20 pixel icon and an 8 pixel gap, so the top bar can size the banner to show the
 * whole text. Changing the text or the scale updates the geometry and repaints.
 */
#include "screens/board/new_call_banner.h"

#include "screens/board/board_look.h"
#include "ui/icons.h"

#include <QPainter>

namespace kestrolan {

NewCallBanner::NewCallBanner(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("boardBanner"));
    setScale(1);
}

void NewCallBanner::setText(const QString& text)
{
    // The same text needs no relayout or repaint.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void NewCallBanner::setScale(double s)
{
    m_scale = s;
    // A bold 16 pixel font, scaled; fontMetrics in the size calculations reads it.
    setFont(boardFont(font(), 16, s, QFont::Bold));
    updateGeometry();
    update();
}

int NewCallBanner::naturalWidth() const
{
    const double s = m_scale;
    // A pixel more than the rounded advance, so that a text that fits is never cut by a fraction.
    return 2 * scaledPx(14, s) + scaledPx(20, s) + scaledPx(8, s)
        + fontMetrics().horizontalAdvance(m_text) + 1;
}

QSize NewCallBanner::sizeHint() const
{
    const double s = m_scale;
    // The height is the taller of the icon and a text line, plus 6 scaled pixels above and below.
    return { naturalWidth(),
        std::max(scaledPx(20, s), fontMetrics().height()) + 2 * scaledPx(6, s) };
}

void NewCallBanner::paintEvent(QPaintEvent*)
{
    const double s = m_scale;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(boardColors::amber));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);

    const QColor ink(boardColors::bannerInk);
    const int icon = scaledPx(20, s);
    int x = scaledPx(14, s);
    paintMaterialIcon(painter, QStringLiteral("notifications_active"),
        QRectF(x, (height() - icon) / 2.0, icon, icon), ink);
    x += icon + scaledPx(8, s);
    // The text area stops 14 scaled pixels from the right edge; the max with 0 keeps it from going
    // negative in a narrow banner.
    const QRect textArea(x, 0, std::max(0, width() - x - scaledPx(14, s)), height());
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        fontMetrics().elidedText(m_text, Qt::ElideRight, textArea.width()));
}

} // namespace kestrolan
