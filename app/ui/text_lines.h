#pragma once

#include <QFont>
#include <QStringList>

namespace kestrolan {

// `text` broken into at most `maxLines` lines of `width`, at word boundaries where it can and
// anywhere where a word is too long; whatever does not fit ends the last line with an
// ellipsis. A name keeps its beginning in view, where a centred single line would lose both ends.
QStringList clampedLines(const QString& text, const QFont& font, double width, int maxLines);

} // namespace kestrolan
