#pragma once

#include <cstdint>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrolan::win32 {

// Whether the title bar is to be dark for the user's "AppsUseLightTheme" value (0 is the dark
// app mode); without a value the title bar keeps what Windows gave it.
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

#ifdef _WIN32
// The current user's "AppsUseLightTheme", or nothing when it is missing or not a DWORD.
std::optional<std::uint32_t> appsUseLightTheme();

// Makes the title bar of `window` dark or light as the user's app mode says.
void applyTitleBarTheme(HWND window);

// Whether `message` tells that the app mode or the colours may have changed, so that the title
// bar's theme is to be applied again. Windows reports a switch of the app mode as a setting
// change "ImmersiveColorSet", and a change of the accent colour as a colourisation change.
bool changesTitleBarTheme(UINT message, LPARAM lParam);
#endif

} // namespace kestrolan::win32
