/*
 * Sets an unusable D-Bus session address when neither an announced bus nor the systemd user bus
 * socket is found, and warns.
 */
#include "platform/log.h"
#include "platform/session_bus.h"

#include <QFileInfo>

namespace kestrolan {

void refuseBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // systemd's user bus is found here without being announced.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists())
        return;
    // This address refuses every connection, so no library starts a bus of its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qCWarning(lcSession) << "There is no session bus: the secure key store is unavailable, and"
                            " the program starts no bus of its own.";
}

} // namespace kestrolan
