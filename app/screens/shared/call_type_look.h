#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace kestrolan {

// The Material pictogram that a call type's icon name stands for, or none for an absent or
// unknown name (the lookup is exact; there is no fallback pictogram).
std::optional<QString> callTypeIcon(const std::optional<QString>& name);

// The opaque colour of a colour text from the server: one "#" removed, the rest read as a
// hexadecimal number whose low 24 bits are red, green and blue. Unreadable text gives 0x2563EB.
QColor parseHex(const QString& text);

} // namespace kestrolan
