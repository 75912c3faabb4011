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

void bringForwardMarkedWindow()
{
    HWND window = nullptr;
    EnumWindows(&takeMarkedWindow, reinterpret_cast<LPARAM>(&window));
    if (!window)
        return;
    // Posted, not sent: a first copy that hangs must not hang this one too.
    if (IsIconic(window))
        ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(window);
}

} // namespace

SingleInstance::SingleInstance(const wchar_t* mutexName)
    : m_mutex(CreateMutexW(nullptr, TRUE, mutexName))
{
    if (!m_mutex)
        return;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        m_claim = Claim::first;
        return;
    }
    bringForwardMarkedWindow();
    CloseHandle(m_mutex);
    m_mutex = nullptr;
    m_claim = Claim::anotherRuns;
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
