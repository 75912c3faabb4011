/*
 * Drives one top-level window through a Desktop object parented to it. `of` finds that object from
 * any widget inside the window, and setFullScreen flips only the full-screen flag, keeping the
 * window's other state flags.
 */
#include "desktop/desktop.h"

#include <QWidget>

namespace kestrolan {

Desktop::Desktop(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("desktop"));
}

Desktop* Desktop::of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    // Only the top-level window's direct children are searched, which works because the
    // constructor parents the Desktop to the window itself.
    return widget->window()->findChild<Desktop*>(QString(), Qt::FindDirectChildrenOnly);
}

bool Desktop::wantsFullScreen(const QStringList& arguments)
{
    return !arguments.contains(QStringLiteral("--windowed"), Qt::CaseSensitive);
}

void Desktop::init(const QStringList& arguments)
{
    // The state is set before the window first appears, so a kiosk never flashes a window
    // frame before it fills the screen.
    if (wantsFullScreen(arguments))
        setFullScreen(true);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void Desktop::setFullScreen(bool on)
{
    const Qt::WindowStates state = m_window.windowState();
    m_window.setWindowState(on ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen);
    // The state is read back rather than assumed, so m_fullScreen and the signal follow only a
    // switch that took effect, and a request that changes nothing emits nothing.
    const bool now = m_window.windowState().testFlag(Qt::WindowFullScreen);
    if (now == m_fullScreen)
        return;
    m_fullScreen = now;
    Q_EMIT fullScreenChanged(m_fullScreen);
}

void Desktop::bringToFront()
{
    if (!m_window.isVisible())
        return;
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.raise();
    m_window.activateWindow();
}

void Desktop::quit()
{
    m_window.close();
}

} // namespace kestrolan
