/*
 * Turns an AppsUseLightTheme value into a title bar choice: 0 is dark, any other number light, no
 * value no change.
 */
#include "title_bar_theme.h"

namespace kestrolan::win32 {

std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace kestrolan::win32
