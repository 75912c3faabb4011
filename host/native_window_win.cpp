#include "native_window_win.h"

#include "single_instance.h"
#include "title_bar_theme.h"
#include "window_rect.h"

#include <QCoreApplication>
#include <QRectF>
#include <QWidget>

namespace kestrolan {

namespace {

void setIcon(HWND window, WPARAM which, int metricX, int metricY)
{
    // Shared icons belong to the module and are never destroyed.
    const auto icon
        = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101),
            IMAGE_ICON, GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED));
    if (icon)
        SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

} // namespace

NativeWindow::NativeWindow(QWidget& window)
    : QObject(&window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Makes the native window, still hidden; its creation messages pass the filter.
    m_handle = reinterpret_cast<HWND>(window.winId());
    const win32::WindowRect rect = win32::initialWindowRect();
    SetWindowPos(
        m_handle, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Qt keeps the widget's own geometry and gives it to the window when it is shown: it takes
    // the place just given, in its logical pixels, so that the first place holds.
    RECT client {};
    POINT origin {};
    if (GetClientRect(m_handle, &client) && ClientToScreen(m_handle, &origin)) {
        const qreal ratio = window.devicePixelRatioF();
        window.setGeometry(
            QRectF(origin.x / ratio, origin.y / ratio, client.right / ratio, client.bottom / ratio)
                .toRect());
    }
    setIcon(m_handle, ICON_BIG, SM_CXICON, SM_CYICON);
    setIcon(m_handle, ICON_SMALL, SM_CXSMICON, SM_CYSMICON);
    win32::SingleInstance::markWindow(m_handle);
    win32::applyTitleBarTheme(m_handle);
}

NativeWindow::~NativeWindow()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool NativeWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    // Only the window being made in the constructor is created before its handle is known.
    if (!m_handle && msg->message == WM_NCCREATE)
        win32::enableNonClientDpiScaling(msg->hwnd);
    if (msg->hwnd != m_handle)
        return false;
    if (msg->message == WM_DESTROY)
        win32::SingleInstance::unmarkWindow(m_handle);
    else if (win32::changesTitleBarTheme(msg->message, msg->lParam))
        win32::applyTitleBarTheme(m_handle);
    return false;
}

} // namespace kestrolan
