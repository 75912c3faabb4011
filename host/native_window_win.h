#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <windows.h>

class QWidget;

namespace kestrolan {

// The Windows side of the program's window, prepared before anything is drawn: its first place
// measured on its monitor, the program's icon, the mark by which a later copy finds it, and a
// title bar that follows the user's light or dark app mode. A child of the window.
class NativeWindow final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit NativeWindow(QWidget& window);
    ~NativeWindow() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    HWND m_handle = nullptr;
};

} // namespace kestrolan
