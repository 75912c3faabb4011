// What the Windows test asks of Windows itself about the program's window, run under Wine
// beside it:
//   window_probe rect          prints "x y width height dpi" of the window titled "Kestrolan"
//   window_probe foreground    prints the title of the foreground window
//   window_probe app-mode N    sets the user's AppsUseLightTheme to N and tells every window
//                              that the app mode changed, as Windows does
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int printRect()
{
    HWND window = FindWindowW(nullptr, L"Kestrolan");
    RECT rect {};
    if (!window || !GetWindowRect(window, &rect))
        return 1;
    std::printf("%ld %ld %ld %ld %u\n", rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, GetDpiForWindow(window));
    return 0;
}

int printForeground()
{
    wchar_t title[256] {};
    GetWindowTextW(GetForegroundWindow(), title, 256);
    std::printf("%ls\n", title);
    return 0;
}

int setAppMode(DWORD light)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER,
            L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0, nullptr, 0,
            KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return 1;
    const LSTATUS set = RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD,
        reinterpret_cast<const BYTE*>(&light), sizeof light);
    RegCloseKey(key);
    if (set != ERROR_SUCCESS)
        return 1;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
        reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000, &result);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"rect")
        return printRect();
    if (command == L"foreground")
        return printForeground();
    if (command == L"app-mode" && argc > 2)
        return setAppMode(DWORD(std::stoul(argv[2])));
    std::fputs("usage: window_probe rect | foreground | app-mode 0|1\n", stderr);
    return 2;
}
