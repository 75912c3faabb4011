#pragma once

#include <QString>

namespace kestrolan {

class Preferences;

// How large a device draws its type and touch targets, chosen per device in its settings and
// kept in the preference `text_size`: the standard sizes, or larger for people who read the
// screen from further away.
enum class TextSize { standard, large, largest };

// The factor that the type and the touch targets are multiplied by: 1, 1.25 or 1.5.
double textSizeFactor(TextSize size);

// The stored name: "standard", "large" or "largest".
QString textSizeName(TextSize size);
// The size of that stored name; any other text is `standard`.
TextSize textSizeNamed(const QString& name);

// The stored choice; `standard` when none is stored or the store cannot be read (a warning).
TextSize loadTextSize(const Preferences& preferences);
// A store that cannot be written leaves a warning; the size holds until the program restarts.
void saveTextSize(Preferences& preferences, TextSize size);

} // namespace kestrolan
