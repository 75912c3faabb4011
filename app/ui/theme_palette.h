#pragma once

#include <QPalette>

namespace kestrolan {

struct ColorScheme;

// The scheme in Qt's palette roles, so that every widget that paints with its palette follows
// the theme without knowing it: Window and Base are the surface, Highlight the primary colour,
// ToolTipBase/ToolTipText the inverse surface of snackbars and tooltips, PlaceholderText the
// secondary text colour (on-surface-variant).
QPalette paletteFor(const ColorScheme& scheme);

// Shows the scheme everywhere at once: the style's own painting, the application palette, and
// the raised surfaces of dialogs and menus.
void showScheme(const ColorScheme& scheme);

} // namespace kestrolan
