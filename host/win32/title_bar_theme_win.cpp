/*
 * Reads the current user's app mode from the registry, turns it through darkTitleBarFor into a
 * dark or light title bar that is set through DWM, and recognises the messages after which the
 * window is to have it applied again.
 */
#include "title_bar_theme.h"

#include <dwmapi.h>

#include <cwchar>

namespace kestrolan::win32 {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, named only by newer SDKs.
constexpr DWORD immersiveDarkModeAttribute = 20;

} // namespace

std::optional<std::uint32_t> appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER,
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme",
        RRF_RT_REG_DWORD, nullptr, &value, &size);
    // RRF_RT_REG_DWORD makes the read fail for a text or 64-bit value, so those come back as no
    // value.
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void applyTitleBarTheme(HWND window)
{
    const std::optional<bool> dark = darkTitleBarFor(appsUseLightTheme());
    if (!dark)
        return;
    const BOOL enabled = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &enabled, sizeof enabled);
}

bool changesTitleBarTheme(UINT message, LPARAM lParam)
{
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    const auto* area = reinterpret_cast<const wchar_t*>(lParam);
    // lParam is read as text only for WM_SETTINGCHANGE, and a null area is no match instead of
    // being compared.
    return message == WM_SETTINGCHANGE && area && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

} // namespace kestrolan::win32
