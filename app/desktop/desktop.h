#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace kestrolan {

// Window control of the kiosk: the one window starts full screen unless the command line asks
// for a plain window, can switch between the two, and ends the program when it is destroyed.
// Lives as a child of that window, where the window's controls find it.
class Desktop : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
public:
    explicit Desktop(QWidget& window);

    // The window control of the window that `widget` sits in, or null outside such a window.
    static Desktop* of(const QWidget* widget);
    // Full screen unless one argument is exactly "--windowed".
    static bool wantsFullScreen(const QStringList& arguments);

    // Prepares and shows the window: full screen as the arguments say, focused.
    void init(const QStringList& arguments);
    void setFullScreen(bool on);
    void toggleFullScreen() { setFullScreen(!m_fullScreen); }
    // Whether this object has switched the window to full screen; follows only carried-out
    // switches.
    bool fullScreen() const { return m_fullScreen; }
    // Brings the window before all others, restored if it was minimised; full screen stays
    // full screen. A window not shown yet is left alone: it appears once its first frame is ready.
    void bringToFront();
    // Closes the window; as the program's last window that ends the program.
    void quit();

Q_SIGNALS:
    void fullScreenChanged(bool fullScreen);

private:
    QWidget& m_window;
    bool m_fullScreen = false;
};

} // namespace kestrolan
