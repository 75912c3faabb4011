/*
 * Finds the monitor nearest to the window's 96 DPI origin, takes its effective DPI and scales the
 * window's first place to it, and turns on Windows' scaling of the title bar and borders where the
 * running Windows offers it.
 */
#include "window_rect.h"

#include <shellscalingapi.h>

namespace kestrolan::win32 {

WindowRect initialWindowRect()
{
    const WindowRect atBase = windowRectForDpi(96);
    const HMONITOR monitor
        = MonitorFromPoint(POINT { atBase.x, atBase.y }, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = 96;
    UINT dpiY = 96;
    // A monitor that tells no DPI is taken at 100 %.
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0)
        dpiX = 96;
    // Only the horizontal value is used: 144 gives 15,15 1920 by 1080.
    return windowRectForDpi(dpiX);
}

void enableNonClientDpiScaling(HWND window)
{
    // User32 is already loaded in a window program, so this only adds a reference, which
    // FreeLibrary takes away again after the call.
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using EnableFunction = BOOL(WINAPI*)(HWND);
    const auto enable = reinterpret_cast<EnableFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

} // namespace kestrolan::win32
