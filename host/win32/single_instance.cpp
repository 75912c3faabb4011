#include "single_instance.h"

namespace kestrolan::win32 {

namespace {

constexpr wchar_t windowMark[] = L"KestrolanClientWindow";

BOOL CALLBACK takeMarkedWindow(HWND window, LPARAM found)
{
    // A window not shown yet is left alone: it appears by itself once its first frame is
    // ready, and showing it now would show it empty.
    if (!GetPropW(window, windowMark) || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// How long a later copy waits for the first copy's window to answer.
constexpr UINT answerPatienceMs = 2000;

HWND markedWindow()
{
    HWND window = nullptr;
    EnumWindows(&takeMarkedWindow, reinterpret_cast<LPARAM>(&window));
    return window;
}

// Whether the window's thread handles its messages: a hung one answers nothing in time, and
// Windows does not wait at all for one that it already takes for hung.
bool answers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(
               window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, answerPatienceMs, &result)
        != 0;
}

void bringForward(HWND window)
{
    // Posted, not sent: a first copy that hangs from now on must not hang this one too.
    if (IsIconic(window))
        ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(window);
}

} // namespace

SingleInstance::SingleInstance(const wchar_t* mutexName, DWORD hungCopyPatienceMs)
    : m_mutex(CreateMutexW(nullptr, TRUE, mutexName))
{
    if (!m_mutex)
        return;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        m_claim = Claim::first;
        return;
    }
    const HWND window = markedWindow();
    if (!window || answers(window)) {
        if (window)
            bringForward(window);
        m_claim = Claim::anotherRuns;
    } else {
        // The copy that does not answer still owns the mutex; its watchdog ends it, and a mutex
        // whose owner ended without letting it go is handed on as abandoned.
        const DWORD waited = WaitForSingleObject(m_mutex, hungCopyPatienceMs);
        m_claim = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED ? Claim::first
                                                                      : Claim::hungCopyStays;
    }
    if (m_claim != Claim::first) {
        CloseHandle(m_mutex);
        m_mutex = nullptr;
    }
}

SingleInstance::~SingleInstance()
{
    if (m_mutex)
        CloseHandle(m_mutex);
}

void SingleInstance::markWindow(HWND window)
{
    SetPropW(window, windowMark, reinterpret_cast<HANDLE>(1));
}

void SingleInstance::unmarkWindow(HWND window)
{
    RemovePropW(window, windowMark);
}

} // namespace kestrolan::win32
