/*
 * Paints its own lines instead of QLabel's: `shownLines` fits the text to the width less the
 * margins, either as one elided line or through `clampedLines` up to the maximum. The
 * height-for-width and the painting both take their lines from it, so the height asked for matches
 * what is drawn. QLabel's word wrap stays off because the wrapping is done here.
 */
#include "ui/elided_label.h"

#include "ui/fonts.h"
#include "ui/text_lines.h"

#include <QPainter>
#include <QStyle>

namespace kestrolan {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setMaximumLines(int lines)
{
    // Values below 1 become 1; the geometry is renewed because the height for a width changes with
    // the limit.
    m_maxLines = std::max(1, lines);
    updateGeometry();
    update();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // The narrowest it asks for is one ellipsis plus the side margins, so a layout may squeeze it
    // down to that.
    return { fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + margins.left()
            + margins.right(),
        QLabel::minimumSizeHint().height() };
}

bool ElidedLabel::hasHeightForWidth() const
{
    // A one-line label keeps a fixed height; only a multi-line one makes layouts ask for a height
    // per width.
    return m_maxLines > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // Empty text still counts one line: two lines at 20 px spacing with 4 px margins top and
    // bottom give 48.
    const auto lines = qsizetype(std::max<qsizetype>(1, shownLines(width).size()));
    return int(lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QStringList ElidedLabel::shownLines(int width) const
{
    const QMargins margins = contentsMargins();
    // At least 1 px, so the text is still cut when the margins take up the whole width.
    const int available = std::max(1, width - margins.left() - margins.right());
    if (m_maxLines == 1)
        return { fontMetrics().elidedText(text(), Qt::ElideRight, available) };
    return clampedLines(text(), font(), available, m_maxLines);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QStringList lines = shownLines(width());
    const int lineHeight = fontMetrics().lineSpacing();
    const int block = int(lines.size()) * lineHeight;
    int top = area.top();
    // The alignment places the whole block of lines; without a vertical flag it starts at the top,
    // and `bottom() + 1` is the first row below the area.
    if (alignment() & Qt::AlignBottom)
        top = area.bottom() + 1 - block;
    else if (alignment() & Qt::AlignVCenter)
        top = area.top() + (area.height() - block) / 2;
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    for (const QString& line : lines) {
        // Each line gets its own single-line row, keeping only the label's horizontal alignment.
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), lineHeight),
            horizontal | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(), line,
            foregroundRole());
        top += lineHeight;
    }
}

ElidedLabel* twoLineLabel(int pixels, QFont::Weight weight, QWidget* parent)
{
    auto* label = new ElidedLabel(QString(), parent);
    label->setMaximumLines(2);
    label->setFont(typeFont(label, pixels, weight));
    return label;
}

} // namespace kestrolan
