/*
 * Builds the board's scaled fonts and its dark page palette, and sets a widget's text colour, all
 * in the board's own colours whatever the system scheme.
 */
#include "screens/board/board_look.h"

#include "ui/fonts.h"
#include "ui/theme.h"
#include "ui/theme_palette.h"
#include "ui/theme_scheme.h"

#include <QWidget>

namespace kestrolan {

QFont boardFont(QFont font, double base, double s, QFont::Weight weight)
{
    // Clamped to at least one pixel, since a small factor could otherwise round a size to zero.
    return pixelFont(std::move(font), std::max(1, scaledPx(base, s)), weight);
}

QPalette boardPalette()
{
    // Built once, on first use; later calls return the same palette.
    static const QPalette palette = [] {
        QPalette dark = paletteFor(ColorScheme::dark(Theme::seed));
        // Only the Active and Inactive groups are overridden; the Disabled group keeps the dark
        // scheme's colours.
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            dark.setColor(group, QPalette::Window, QColor(boardColors::page));
            dark.setColor(group, QPalette::Base, QColor(boardColors::page));
            dark.setColor(group, QPalette::WindowText, QColor(boardColors::text));
            dark.setColor(group, QPalette::PlaceholderText, QColor(boardColors::muted));
        }
        return dark;
    }();
    return palette;
}

void setInk(QWidget* widget, QColor color)
{
    // An unchanged colour returns early, so no setPalette call and no palette change reach the
    // widget.
    if (widget->palette().color(QPalette::WindowText) == color)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace kestrolan
