#pragma once

#include "net/socket_io_client.h"
#include "platform/clock.h"

#include <QStringList>
#include <QTest>
#include <QUrl>

#include <memory>

namespace kestrolan::test {

// The client side of a Socket.IO test, against our scripted server or the official one: a
// client made afresh for each case, and what it announced, in order: "connected",
// "disconnected", "event:<name>".
struct SocketIoClientLog {
    std::unique_ptr<SocketIoClient> client;
    QStringList log;

    // A new client in place of the one before; the log goes on.
    SocketIoClient& make(const QUrl& base, const QString& token, Clock& clock, RandomSource& random)
    {
        client = std::make_unique<SocketIoClient>(base, token, clock, random);
        SocketIoClient* made = client.get();
        QObject::connect(made, &SocketIoClient::connected, made, [this] { log << "connected"; });
        QObject::connect(
            made, &SocketIoClient::disconnected, made, [this] { log << "disconnected"; });
        QObject::connect(made, &SocketIoClient::eventReceived, made,
            [this](const QString& name) { log << "event:" + name; });
        return *client;
    }

    // Makes a client and opens it: true when "connected" is all it announced within the time.
    bool connect(const QUrl& base, const QString& token, Clock& clock, RandomSource& random,
        int timeoutMs = 5000)
    {
        make(base, token, clock, random).open();
        return QTest::qWaitFor(
            [this] { return log == QStringList { QStringLiteral("connected") }; }, timeoutMs);
    }
};

} // namespace kestrolan::test
