/*
 * Wraps a `SocketIoClient` and reduces its signals to the three signals of `Realtime`. `connect`
 * wires the client's signals to the three `deliver` helpers and filters event names against a
 * fixed list. Each helper posts its signal through the event loop, so nothing is emitted from
 * inside the client's own handlers. `dispose` unwires and closes the client. The `m_disposed`
 * check inside each posted lambda also drops anything already queued.
 */
#include "api/realtime.h"

#include "net/socket_io_client.h"
#include "platform/clock.h"

#include <QUrl>

#include <algorithm>
#include <array>

namespace kestrolan {

namespace {

// Events not named here are ignored. "connect" is not in the list; it is emitted separately
// whenever the connection comes up.
const std::array<QString, 4> listenedEvents = {
    QStringLiteral("call.offered"),
    QStringLiteral("call.withdrawn"),
    QStringLiteral("call.updated"),
    QStringLiteral("sync.required"),
};

} // namespace

Realtime::Realtime(const QString& baseUrl, const QString& token, QObject* parent)
    : Realtime(baseUrl, token, Clock::system(), RandomSource::system(), parent)
{
}

Realtime::Realtime(const QString& baseUrl, const QString& token, Clock& clock, RandomSource& random,
    QObject* parent)
    : QObject(parent)
    , m_socket(new SocketIoClient(QUrl(baseUrl), token, clock, random, this))
{
}

Realtime::~Realtime()
{
    dispose();
}

void Realtime::connect()
{
    // A second call, or any call after `dispose`, returns before wiring anything, so each signal
    // is connected only once.
    if (m_disposed || m_started)
        return;
    m_started = true;
    QObject::connect(m_socket, &SocketIoClient::connected, this, [this] {
        // `connected(true)` is posted before `changes("connect")`, and queued calls run in the
        // order they were posted.
        deliver(true);
        deliver(QStringLiteral("connect"));
    });
    QObject::connect(m_socket, &SocketIoClient::disconnected, this, [this] { deliver(false); });
    QObject::connect(m_socket, &SocketIoClient::stopped, this, &Realtime::deliverRefusal);
    QObject::connect(m_socket, &SocketIoClient::eventReceived, this, [this](const QString& name) {
        if (std::find(listenedEvents.begin(), listenedEvents.end(), name) != listenedEvents.end())
            deliver(name);
    });
    m_socket->open();
}

void Realtime::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // Unwiring comes before closing, so anything the client emits while it shuts down no longer
    // reaches the lambdas.
    m_socket->disconnect(this);
    m_socket->dispose();
}

void Realtime::deliver(const QString& name)
{
    QMetaObject::invokeMethod(
        this,
        [this, name] {
            // The flag is read when the posted call runs, not when it was posted.
            if (!m_disposed)
                Q_EMIT changes(name);
        },
        Qt::QueuedConnection);
}

void Realtime::deliver(bool up)
{
    QMetaObject::invokeMethod(
        this,
        [this, up] {
            if (!m_disposed)
                Q_EMIT connected(up);
        },
        Qt::QueuedConnection);
}

void Realtime::deliverRefusal()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_disposed)
                Q_EMIT refused();
        },
        Qt::QueuedConnection);
}

} // namespace kestrolan
