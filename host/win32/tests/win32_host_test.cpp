// The host's Windows pieces, run under Wine on every test run. A plain program: no Qt for
// Windows here. Prints one line a failed check and "N passed, N failed" at the end.
#include "com_apartment.h"
#include "command_line.h"
#include "console.h"
#include "single_instance.h"
#include "title_bar_theme.h"
#include "window_rect.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

using namespace kestrolan::win32;

namespace {

// Shared by all tests: wmain prints both counts at the end and exits with 1 when any check failed.
int passed = 0;
int failed = 0;

// Counts a passing check silently. A failing one prints its text and is flushed at once, so the
// line is out even if the run ends abruptly later.
void check(bool ok, const std::string& what)
{
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL: %s\n", what.c_str());
    std::fflush(stdout);
}

// Renders each item quoted, e.g. {"a", ""} as ["a" "" ], so that an empty argument still shows in
// a failure line.
std::string shown(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (const std::string& item : items)
        text += "\"" + item + "\" ";
    return text + "]";
}

std::string shown(std::optional<bool> value)
{
    return value ? (*value ? "dark" : "light") : "no change";
}

// Each row holds a whole command line and the UTF-8 arguments expected once the program path is
// dropped. For example, the text k.exe a\\\"b, with three backslashes before the quote, gives one
// backslash and a literal quote: a\"b. A broken surrogate empties only its own argument, and a
// null line gives no arguments.
void testArguments()
{
    struct Row {
        const char* name;
        const wchar_t* line;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        { "program path only", L"kestrolan.exe", {} },
        { "program path quoted with spaces",
            L"\"C:\\Program Files\\Kestrolan\\kestrolan.exe\" --windowed", { "--windowed" } },
        { "several, tabs and runs of spaces", L"k.exe a\tb   --windowed",
            { "a", "b", "--windowed" } },
        { "quoted with spaces", L"k.exe \"a b\" c", { "a b", "c" } },
        { "empty quoted arguments keep their places", L"k.exe \"\" x \"\"", { "", "x", "" } },
        { "backslashes not before a quote stay", L"k.exe C:\\dir\\ \\\\server\\share",
            { "C:\\dir\\", "\\\\server\\share" } },
        { "escaped quote", L"k.exe a\\\"b", { "a\"b" } },
        { "even backslashes before a quote halve", L"k.exe \"a\\\\\" b", { "a\\", "b" } },
        { "odd backslashes before a quote", L"k.exe a\\\\\\\"b", { "a\\\"b" } },
        { "quote inside a word", L"k.exe --name=\"x y\"", { "--name=x y" } },
        { "non-ASCII", L"k.exe M\u00fcller \u00e7a\u011fr\u0131 \u6771\u4eac",
            { "M\xc3\xbcller",
                "\xc3\xa7"
                "a\xc4\x9f"
                "r\xc4\xb1",
                "\xe6\x9d\xb1\xe4\xba\xac" } },
        { "surrogate pair", L"k.exe \xd83d\xde9c", { "\xf0\x9f\x9a\x9c" } },
        { "lone high surrogate empties its argument only", L"k.exe a\xd800z c", { "", "c" } },
        { "lone low surrogate", L"k.exe \xdc00 b", { "", "b" } },
        { "reversed pair", L"k.exe \xde9c\xd83d", { "" } },
        { "no line", nullptr, {} },
    };
    // Every row is checked, and a failure shows both lists.
    for (const Row& row : rows) {
        const std::vector<std::string> actual = commandLineArguments(row.line);
        check(actual == row.expected,
            std::string("arguments, ") + row.name + ": " + shown(actual) + " instead of "
                + shown(row.expected));
    }
    // The empty text must convert without producing anything.
    check(toUtf8(L"").empty(), "arguments: the empty text converts to the empty text");
}

// Each value is scaled by dpi/96 with its fraction dropped, not rounded. At 100 DPI, 1280 gives
// 1333.3, so 1333, and 10 gives 10. At 108 DPI, 10 gives 11.25, so 11. At 168 DPI, 10 gives 17.5,
// so 17.
void testWindowRect()
{
    struct Row {
        unsigned dpi;
        WindowRect expected;
    };
    const Row rows[] = {
        { 96, { 10, 10, 1280, 720 } },
        { 100, { 10, 10, 1333, 750 } },
        { 108, { 11, 11, 1440, 810 } },
        { 120, { 12, 12, 1600, 900 } },
        { 144, { 15, 15, 1920, 1080 } },
        { 168, { 17, 17, 2240, 1260 } },
        { 192, { 20, 20, 2560, 1440 } },
        { 288, { 30, 30, 3840, 2160 } },
    };
    for (const Row& row : rows) {
        const WindowRect r = windowRectForDpi(row.dpi);
        char text[160];
        std::snprintf(text, sizeof text, "window rect at %u DPI: %d,%d %dx%d", row.dpi, r.x, r.y,
            r.width, r.height);
        check(r == row.expected, text);
    }
    // run_under_wine.sh sets the display to 144 DPI before Wine starts.
    const WindowRect initial = initialWindowRect();
    char text[160];
    std::snprintf(text, sizeof text, "initial window rect on the 144 DPI display: %d,%d %dx%d",
        initial.x, initial.y, initial.width, initial.height);
    // The looked-up rect must equal the 144 DPI row: 15,15 1920 by 1080.
    check(initial == windowRectForDpi(144), text);
}

// The same key under the current user that appsUseLightTheme reads, so the rows below are read
// back through the real lookup.
const wchar_t personalizeKey[]
    = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The rows go through the registry read and the mapping together. The third row's bytes are the
// DWORD 256 in little-endian order, which is not 0, so light. The text and 64-bit rows must come
// back as no change because the read takes only a DWORD.
void testTitleBarTheme()
{
    struct Row {
        const char* name;
        DWORD type; // REG_NONE: no value at all
        std::vector<BYTE> data;
        std::optional<bool> expected;
    };
    const Row rows[] = {
        { "no value", REG_NONE, {}, std::nullopt },
        { "dark app mode", REG_DWORD, { 0, 0, 0, 0 }, true },
        { "light app mode", REG_DWORD, { 1, 0, 0, 0 }, false },
        { "any other number is light", REG_DWORD, { 0, 1, 0, 0 }, false },
        { "a text is unreadable", REG_SZ, { '0', 0, 0, 0 }, std::nullopt },
        { "a 64-bit number is unreadable", REG_QWORD, { 0, 0, 0, 0, 0, 0, 0, 0 }, std::nullopt },
    };
    // Opened, or made when missing, with rights to set values only, which is all the rows need.
    HKEY key = nullptr;
    if (RegCreateKeyExW(
            HKEY_CURRENT_USER, personalizeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS) {
        check(false, "theme: the registry key cannot be made");
        return;
    }
    for (const Row& row : rows) {
        // Deleted first, so that each row starts from no value whatever the previous row left
        // behind.
        RegDeleteValueW(key, L"AppsUseLightTheme");
        if (row.type != REG_NONE)
            RegSetValueExW(
                key, L"AppsUseLightTheme", 0, row.type, row.data.data(), DWORD(row.data.size()));
        const std::optional<bool> actual = darkTitleBarFor(appsUseLightTheme());
        check(actual == row.expected,
            std::string("theme, ") + row.name + ": " + shown(actual) + " instead of "
                + shown(row.expected));
    }
    // The value is removed again, so no row's value outlasts the test.
    RegDeleteValueW(key, L"AppsUseLightTheme");
    RegCloseKey(key);

    struct MessageRow {
        const char* name;
        UINT message;
        const wchar_t* area;
        bool expected;
    };
    // The area travels as the lParam pointer. Null stands for a message that carries no area.
    const MessageRow messages[] = {
        { "colourisation changed", WM_DWMCOLORIZATIONCOLORCHANGED, nullptr, true },
        { "app mode switched", WM_SETTINGCHANGE, L"ImmersiveColorSet", true },
        { "another setting", WM_SETTINGCHANGE, L"intl", false },
        { "a setting without area", WM_SETTINGCHANGE, nullptr, false },
        { "another message", WM_SIZE, nullptr, false },
    };
    for (const MessageRow& row : messages)
        check(changesTitleBarTheme(row.message, reinterpret_cast<LPARAM>(row.area)) == row.expected,
            std::string("theme change message, ") + row.name);
}

// Starts this program again with `argument`, without a console of its own (as a window program
// starts), its standard output going to `output` (nothing: no handle), and gives its exit code.
DWORD runDetached(const wchar_t* argument, HANDLE output = nullptr)
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The line is the quoted path of this program followed by the argument. CreateProcessW may
    // write into the line it is given, so it gets the string's writable buffer.
    std::wstring line = L"\"" + std::wstring(path) + L"\" " + argument;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    // Both standard output and standard error go to the one handle. Handles are inherited only in
    // this case, and the handle must have been made inheritable.
    if (output) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    PROCESS_INFORMATION process {};
    // DETACHED_PROCESS starts the child without a console, so any console it ends up with comes
    // from attachConsole.
    if (!CreateProcessW(path, line.data(), nullptr, nullptr, output != nullptr, DETACHED_PROCESS,
            nullptr, nullptr, &startup, &process))
        return DWORD(-1);
    // If the child still runs after 60 seconds, GetExitCodeProcess reports STILL_ACTIVE instead of
    // a code.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Maps the C stream to its OS handle. -1 and -2 are the CRT's answers for no handle.
// GetConsoleMode succeeds only on a console handle, so a file or a pipe gives false.
bool writesToConsole(FILE* stream)
{
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    return handle != -1 && handle != -2 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode);
}

// The child's side, after attachConsole: 1 when it is attached to a console, plus 2 when its
// output reaches that console. It writes "redirected" to its output either way.
int consoleChild()
{
    kestrolan::win32::attachConsole();
    std::fputs("redirected", stdout);
    std::fflush(stdout);
    // For example, 1 means attached with output redirected, 3 attached with output on the console,
    // and 0 no console at all.
    return (GetConsoleWindow() ? 1 : 0) + (writesToConsole(stdout) ? 2 : 0);
}

// A child started by a parent without a console: the grandchild's code, plus 10 when this one
// has no console either.
int consoleParentless()
{
    // A total of 10 means the grandchild returned 0, having neither a console nor output on one,
    // and this process had no console either.
    return int(runDetached(L"--console-child")) + (GetConsoleWindow() ? 0 : 10);
}

// The children attach to this process's console, so one must exist before any of them starts.
void testConsole()
{
    // Started from a shell, this program may have no console window of its own to hand down.
    if (!GetConsoleWindow()) {
        // FreeConsole first, since AllocConsole fails for a process that already has a console.
        FreeConsole();
        AllocConsole();
    }
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring file = std::wstring(folder) + L"kestrolan-console-test.txt";
    // Inheritable, so that the redirected child can write through the handle it is given.
    SECURITY_ATTRIBUTES inherited { sizeof inherited, nullptr, TRUE };
    // CREATE_ALWAYS empties any file left by an earlier run. FILE_SHARE_READ leaves the file
    // readable while this handle is open.
    HANDLE output = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD fromConsole = runDetached(L"--console-child");
    const DWORD redirected = runDetached(L"--console-child", output);
    const DWORD parentless = runDetached(L"--console-parentless");
    // Closed only after every child has ended, since runDetached waits for each.
    CloseHandle(output);
    check(fromConsole & 1,
        "console: started from a console, the program attaches to it ("
            + std::to_string(fromConsole) + ")");
    // Bit 2 clear means the child's output did not reach the console even though it is attached to
    // one.
    check(!(redirected & 2),
        "console: redirected, the output stays on the file (" + std::to_string(redirected) + ")");
    check(parentless == 10,
        "console: started without a console, the program has none (" + std::to_string(parentless)
            + ")");
    // At most 31 bytes are read, and the text must be exactly "redirected", so any extra output
    // from the child fails the check.
    char text[32] {};
    HANDLE written = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD read = 0;
    ReadFile(written, text, sizeof text - 1, &read, nullptr);
    CloseHandle(written);
    DeleteFileW(file.c_str());
    check(std::string(text, read) == "redirected", "console: the redirected output is in the file");
}

// While ComApartment lives, asking for a multithreaded apartment must fail with
// RPC_E_CHANGED_MODE, which shows that the thread is single-threaded. Once it has gone, the same
// call must give S_OK and not S_FALSE, which shows that the thread left COM entirely.
void testComApartment()
{
    {
        ComApartment apartment;
        const HRESULT other = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        check(other == RPC_E_CHANGED_MODE, "COM: the thread is a single-threaded apartment");
        // An unexpected success is balanced at once, so that it cannot sway the check after the
        // scope.
        if (SUCCEEDED(other))
            CoUninitialize();
    }
    const HRESULT after = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    check(after == S_OK, "COM: the apartment ends with its owner");
    if (SUCCEEDED(after))
        CoUninitialize();
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // enableNonClientDpiScaling only works during this first non-client creation message.
    if (message == WM_NCCREATE)
        enableNonClientDpiScaling(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeWindow()
{
    // The class is registered only once per process, by the static's first initialisation. A
    // failed registration leaves the atom at 0, and CreateWindowExW then returns null.
    static const ATOM windowClass = [] {
        WNDCLASSW description {};
        description.lpfnWndProc = &windowProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = L"KestrolanTestWindow";
        return RegisterClassW(&description);
    }();
    const WindowRect rect = windowRectForDpi(96);
    // There is no WS_VISIBLE, so the window starts hidden until ShowWindow.
    HWND window
        = CreateWindowExW(0, MAKEINTATOM(windowClass), L"Kestrolan", WS_OVERLAPPEDWINDOW, rect.x,
            rect.y, rect.width, rect.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window)
        applyTitleBarTheme(window);
    return window;
}

// Handles every message already queued and returns without waiting for more.
void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Starts this program as a second copy and serves this copy's window until it has ended.
DWORD runSecondCopy()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(path) + L"\" --second-copy";
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(
            path, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return DWORD(-1);
    // A guard against a second copy that never ends, not a measure of time.
    const ULONGLONG deadline = GetTickCount64() + 60000;
    // The wait wakes when the second copy ends, when input arrives for this thread, or after 1000
    // ms. The pumping lets this copy's window answer the second copy's WM_NULL and take its
    // restore.
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 1000, QS_ALLINPUT)
        != WAIT_OBJECT_0) {
        pumpMessages();
        if (GetTickCount64() > deadline) {
            // 99 marks a second copy that was ended after the deadline.
            TerminateProcess(process.hProcess, 99);
            break;
        }
    }
    // Handles what arrived just before the second copy ended, such as the posted restore, which
    // the window checks below depend on.
    pumpMessages();
    DWORD code = DWORD(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// What the second copy ends with: 0 when it left for a running copy, else 10 and its claim.
int secondCopy()
{
    // Uses the default mutex name, the same one the test's first copy holds.
    SingleInstance instance;
    if (instance.claim() == SingleInstance::Claim::anotherRuns)
        return 0;
    // For example, Claim::first is 0, so a copy that went on as the first ends with 10, and
    // hungCopyStays ends with 13.
    return 10 + int(instance.claim());
}

void testSingleInstance()
{
    enum class Window { none, minimised, hidden };
    struct Row {
        const char* name;
        bool firstRuns;
        Window window;
        DWORD expectedCode;
    };
    // The hidden window is never shown, so the second copy finds no visible marked window and
    // leaves with 0 without showing it.
    const Row rows[] = {
        { "a minimised first copy is restored", true, Window::minimised, 0 },
        { "a first copy without a shown window", true, Window::hidden, 0 },
        { "a first copy without a window", true, Window::none, 0 },
        { "no first copy: this one goes on", false, Window::none,
            10 + DWORD(SingleInstance::Claim::first) },
    };
    for (const Row& row : rows) {
        // Destroyed at the end of each row, so the mutex is free again for the next one. The last
        // row relies on that to find no first copy.
        std::optional<SingleInstance> first;
        if (row.firstRuns) {
            first.emplace();
            check(first->claim() == SingleInstance::Claim::first,
                std::string("single instance, ") + row.name + ": the first copy claims");
        }
        HWND window = row.window == Window::none ? nullptr : makeWindow();
        if (window) {
            // The mark is what the second copy's window search looks for.
            SingleInstance::markWindow(window);
            if (row.window == Window::minimised)
                ShowWindow(window, SW_SHOWMINIMIZED);
            // Handles the messages of showing before the second copy starts looking.
            pumpMessages();
        }
        const DWORD code = runSecondCopy();
        check(code == row.expectedCode,
            std::string("single instance, ") + row.name + ": the second copy ended with "
                + std::to_string(code));
        if (row.window == Window::minimised) {
            check(!IsIconic(window) && IsWindowVisible(window),
                std::string("single instance, ") + row.name + ": the window is restored");
            check(GetForegroundWindow() == window,
                std::string("single instance, ") + row.name + ": the window is in front");
        }
        if (row.window == Window::hidden)
            check(!IsWindowVisible(window),
                std::string("single instance, ") + row.name + ": the window stays hidden");
        if (window) {
            // Unmarked before it is destroyed, as markWindow asks.
            SingleInstance::unmarkWindow(window);
            DestroyWindow(window);
            pumpMessages();
        }
    }
    // The test expects CreateMutexW to refuse this name, which leaves the claim at its default,
    // unguarded.
    const SingleInstance unnamed(L"NoSuchNamespace\\KestrolanClient");
    check(unnamed.claim() == SingleInstance::Claim::unguarded,
        "single instance: without a mutex the copy goes on as the only one");
}

// Set by the hung first copy once it has stopped handling messages.
constexpr wchar_t hungEventName[] = L"KestrolanTestFirstCopyHung";

// A first copy that hangs: it holds the mutex and shows its marked window, stops handling
// messages, and after `hangMs` ends without letting the mutex go, as its watchdog ends it.
int hungFirstCopy(DWORD hangMs)
{
    // Claims the default name, and ends with 1 when the test process already holds it.
    const SingleInstance instance;
    if (instance.claim() != SingleInstance::Claim::first)
        return 1;
    HWND window = makeWindow();
    SingleInstance::markWindow(window);
    // Shown, since the later copy's search skips windows that are not visible.
    ShowWindow(window, SW_SHOWNORMAL);
    pumpMessages();
    // Signals the test's event only if the test made one. Without it the copy still hangs.
    if (HANDLE hung = OpenEventW(EVENT_MODIFY_STATE, FALSE, hungEventName))
        SetEvent(hung);
    // Sleeps without pumping, so the later copy's WM_NULL gets no answer within its 2000 ms.
    Sleep(hangMs);
    // ExitProcess runs no destructor of this frame, so the mutex is never released and passes on
    // as abandoned. 70 is the code the test checks for.
    ExitProcess(70);
}

void testHungFirstCopy()
{
    struct Row {
        const char* name;
        DWORD hangMs;
        DWORD patienceMs;
        SingleInstance::Claim claim;
    };
    // The later copy first waits up to 2000 ms for an answer, then for the mutex. With a 4000 ms
    // hang and 30000 ms of patience, the first copy ends during the wait. With an 8000 ms hang,
    // about 3000 ms of trying runs out first.
    const Row rows[] = {
        { "a hung first copy that ends leaves this one the only copy", 4000, 30000,
            SingleInstance::Claim::first },
        { "a hung first copy that outlasts the patience", 8000, 1000,
            SingleInstance::Claim::hungCopyStays },
    };
    for (const Row& row : rows) {
        const std::string name = std::string("hung first copy, ") + row.name;
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring line
            = L"\"" + std::wstring(path) + L"\" --hung-first-copy " + std::to_wstring(row.hangMs);
        // Manual reset and unsignalled, made before the child starts, so the child can open it by
        // name and a signal is never missed.
        HANDLE hung = CreateEventW(nullptr, TRUE, FALSE, hungEventName);
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process {};
        if (!CreateProcessW(path, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                &startup, &process)) {
            check(false, name + ": the first copy starts");
            CloseHandle(hung);
            continue;
        }
        // The first copy has shown its window and handles no more messages.
        check(WaitForSingleObject(hung, 10000) == WAIT_OBJECT_0, name + ": the first copy hangs");
        CloseHandle(hung);
        HWND window = FindWindowW(L"KestrolanTestWindow", nullptr);
        check(window && IsWindowVisible(window), name + ": the first copy shows its window");
        {
            // Scoped, so a mutex the later copy took is let go before waiting for the first copy
            // to end.
            const SingleInstance later(instanceMutexName, row.patienceMs);
            check(later.claim() == row.claim,
                name + ": the later copy's claim is " + std::to_string(int(later.claim())));
            // The mutex only comes free once the first copy has ended, so by now its exit code
            // must already be 70.
            if (row.claim == SingleInstance::Claim::first) {
                DWORD code = 0;
                GetExitCodeProcess(process.hProcess, &code);
                check(
                    code == 70, name + ": the first copy had ended, with " + std::to_string(code));
            }
        }
        // In the row where the first copy outlasts the patience, it still sleeps here. It gets up
        // to 20 seconds more before being ended with 99.
        if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

// Reads one string from the version block's fixed language table. A missing or empty value gives
// the empty text.
std::wstring versionText(const std::vector<BYTE>& block, const wchar_t* key)
{
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904E4\\") + key;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    // The pointer leads into the block, so the text is copied before the block can go.
    return static_cast<const wchar_t*>(value);
}

void testResources()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The size is 0 when the program has no version resource, which leaves the block empty.
    std::vector<BYTE> block(GetFileVersionInfoSizeW(path, nullptr));
    check(!block.empty() && GetFileVersionInfoW(path, 0, DWORD(block.size()), block.data()),
        "resources: the version resource is there");
    if (block.empty())
        return;
    const std::string version = KESTROLAN_VERSION_TEXT;
    const std::wstring wideVersion(version.begin(), version.end());
    check(versionText(block, L"FileVersion") == wideVersion, "resources: FileVersion");
    check(versionText(block, L"ProductVersion") == wideVersion, "resources: ProductVersion");
    check(versionText(block, L"ProductName") == L"Kestrolan", "resources: ProductName");
    check(versionText(block, L"InternalName") == L"Kestrolan", "resources: InternalName");
    check(
        versionText(block, L"OriginalFilename") == L"kestrolan.exe", "resources: OriginalFilename");
    check(versionText(block, L"FileDescription")
            == L"Kestrolan forklift \u00e7a\u011fr\u0131 istemcisi",
        "resources: FileDescription");

    void* value = nullptr;
    UINT length = 0;
    const bool fixed = VerQueryValueW(block.data(), L"\\", &value, &length)
        && length >= sizeof(VS_FIXEDFILEINFO);
    check(fixed, "resources: the numeric version is there");
    if (fixed) {
        const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%lu.%lu.%lu+%lu", info->dwFileVersionMS >> 16,
            info->dwFileVersionMS & 0xffff, info->dwFileVersionLS >> 16,
            info->dwFileVersionLS & 0xffff);
        // The high and low halves of the two numbers give the four parts. For example, MS
        // 0x00010002 and LS 0x00030004 give 1.2.3+4, which must equal the version text.
        check(numbers == version, "resources: the numeric version is " + std::string(numbers));
    }
    check(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)) != nullptr,
        "resources: icon 101");
    check(FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr,
        "resources: the manifest");
}

} // namespace

// A first argument naming a role makes this process one of the children that the tests start.
// Otherwise it runs every test once, in the order below.
int wmain(int argc, wchar_t** argv)
{
    // A fault ends the test with its code instead of waiting for a debugger.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // The roles are checked before any test runs, so a child never runs the tests itself.
    if (argc > 1 && std::wstring(argv[1]) == L"--second-copy")
        return secondCopy();
    if (argc > 2 && std::wstring(argv[1]) == L"--hung-first-copy")
        return hungFirstCopy(DWORD(std::wcstoul(argv[2], nullptr, 10)));
    if (argc > 1 && std::wstring(argv[1]) == L"--console-child")
        return consoleChild();
    if (argc > 1 && std::wstring(argv[1]) == L"--console-parentless")
        return consoleParentless();
    testArguments();
    testWindowRect();
    testTitleBarTheme();
    testComApartment();
    testConsole();
    testSingleInstance();
    testHungFirstCopy();
    testResources();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
