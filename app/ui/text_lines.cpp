/*
 * Lays the text out line by line with QTextLayout. Once maxLines - 1 lines are kept, the rest of
 * the text from the next line's start is simplified and elided into one final line. With maxLines
 * 2, the first line is kept trimmed, and everything after it fills the second.
 */
#include "ui/text_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace kestrolan {

QStringList clampedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines << QFontMetricsF(font).elidedText(
                text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace kestrolan
