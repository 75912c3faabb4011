#include "platform/keep_awake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace kestrolan {

void SystemKeepAwake::request()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The inhibition lasts as long as this connection, which is the program's lifetime.
    QDBusMessage inhibit
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("Kestrolan") << QStringLiteral("Shows live forklift calls");
    bus.asyncCall(inhibit);
}

} // namespace kestrolan
