#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrolan::win32 {

// A window's outer rectangle in physical pixels.
struct WindowRect {
    int x;
    int y;
    int width;
    int height;

    bool operator==(const WindowRect&) const = default;
};

// The window's first place: (10, 10), 1280 by 720 logical pixels, in the physical pixels of a
// monitor of `dpi` (96 is 100 %), each value with its fraction dropped.
WindowRect windowRectForDpi(unsigned dpi);

#ifdef _WIN32
// The window's first place on the monitor nearest to its origin.
WindowRect initialWindowRect();

// Lets Windows scale the title bar and borders of `window` with its monitor's DPI. Only works
// while the window handles its first non-client creation message. Looked up at run time: the
// function is missing before Windows 10 version 1607.
void enableNonClientDpiScaling(HWND window);
#endif

} // namespace kestrolan::win32
