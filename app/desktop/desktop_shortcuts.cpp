#include "desktop/desktop_shortcuts.h"

#include "desktop/desktop.h"

#include <QShortcut>
#include <QWidget>

namespace kestrolan {

DesktopShortcuts::DesktopShortcuts(Desktop& desktop, QWidget& page)
    : QObject(&page)
{
    setObjectName(QStringLiteral("desktopShortcuts"));
    // A key sequence without modifiers matches only while Ctrl, Shift, Alt and Meta are all up.
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), &page);
    fullScreen->setObjectName(QStringLiteral("fullScreenShortcut"));
    fullScreen->setContext(Qt::ApplicationShortcut);
    fullScreen->setAutoRepeat(true);
    connect(fullScreen, &QShortcut::activated, &desktop, &Desktop::toggleFullScreen);
}

} // namespace kestrolan
