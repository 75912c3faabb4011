/*
 * Runs one Socket.IO namespace connection over a websocket as a state machine: `open` starts an
 * attempt, `onFrame` walks the Engine.IO handshake and the namespace CONNECT, and `lose` or `stop`
 * end an attempt. Three timers from the injected clock bound each attempt, watch for the server's
 * pings and schedule the next attempt. Each timeout handler checks `m_state` first, so a stale
 * firing does nothing. A socket stays in `m_socket` only while it is current, and its signals are
 * detached before it is closed, so a dying socket never calls back into the client. The retry
 * count resets only on an accepted namespace connect.
 */
#include "net/socket_io_client.h"

#include "net/socket_io_packet.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrolan {

using namespace std::chrono_literals;
using socketio::Frame;

namespace {

// Past this count the delay sits at its cap anyway; stopping here keeps the counter small.
constexpr int maxCountedAttempt = 16;

// A socket we no longer listen to: it gets the chance to send what it still has and to
// close properly, and deletes itself.
void retire(QWebSocket* socket)
{
    // A socket that never connected has nothing to flush, so it is torn down at once.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Unparented so that deleting the client does not delete the socket before its close finishes;
    // from here the socket ends its own life.
    socket->setParent(nullptr);
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // Fallback for a close that the server never answers: whichever of `disconnected` and this
    // timer comes first deletes the socket, and the timer, tied to the socket as context, is
    // dropped with it.
    QTimer::singleShot(5s, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->flush();
    socket->close();
}

QUrl webSocketUrl(const QUrl& baseUrl)
{
    // Both http(s) and ws(s) bases are accepted; any other scheme falls back to plain ws. A port
    // of -1 (none given) stays unset, so the scheme's default port applies.
    const bool secure
        = baseUrl.scheme() == QLatin1String("https") || baseUrl.scheme() == QLatin1String("wss");
    QUrl url;
    url.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(baseUrl.host());
    url.setPort(baseUrl.port());
    url.setPath(QStringLiteral("/socket.io/"));
    url.setQuery(QStringLiteral("EIO=4&transport=websocket"));
    return url;
}

QString namespaceOf(const QUrl& baseUrl)
{
    QString path = baseUrl.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

} // namespace

std::chrono::milliseconds reconnectDelay(int attempt, double random)
{
    constexpr double first = 1000;
    constexpr double cap = 5000;
    constexpr double spread = 0.5;
    // Example: attempt 2 gives min(1000 · 4, 5000) = 4000 ms; with random 0.25 the factor is 1 +
    // 0.5 · (−0.5) = 0.75, so 3000 ms. A negative attempt counts as 0.
    const double base = std::min(first * std::pow(2.0, std::max(attempt, 0)), cap);
    // A NaN or infinite random value is treated as the midpoint, which leaves the base unspread.
    const double unit = std::isfinite(random) ? std::clamp(random, 0.0, 1.0) : 0.5;
    const double delay = base * (1 + spread * (2 * unit - 1));
    // The upper spread can pass the cap (5000 · 1.5 = 7500), so the result is clamped back to 5000
    // ms.
    return std::chrono::milliseconds { std::llround(std::clamp(delay, 0.0, cap)) };
}

SocketIoClient::SocketIoClient(
    const QUrl& baseUrl, QString deviceToken, Clock& clock, RandomSource& random, QObject* parent)
    : QObject(parent)
    , m_url(webSocketUrl(baseUrl))
    , m_nsp(namespaceOf(baseUrl))
    , m_token(std::move(deviceToken))
    , m_random(random)
    , m_attemptTimer(clock.createTimer())
    , m_pingTimer(clock.createTimer())
    , m_reconnectTimer(clock.createTimer())
{
    // The state checks matter because a timer can fire after the state it was armed for has been
    // left.
    connect(m_attemptTimer.get(), &Timer::timeout, this, [this] {
        if (m_state == State::connecting)
            lose(QStringLiteral("no answer in time"));
    });
    connect(m_pingTimer.get(), &Timer::timeout, this, [this] {
        if (m_state == State::connecting || m_state == State::connected)
            lose(QStringLiteral("no ping from the server in time"));
    });
    connect(m_reconnectTimer.get(), &Timer::timeout, this, [this] {
        if (m_state == State::waiting)
            startAttempt();
    });
}

SocketIoClient::~SocketIoClient()
{
    dispose();
}

void SocketIoClient::open()
{
    if (m_state == State::idle)
        startAttempt();
}

void SocketIoClient::dispose()
{
    if (m_state == State::disposed)
        return;
    const bool wasConnected = m_state == State::connected;
    m_state = State::disposed;
    QWebSocket* socket = releaseSocket();
    if (!socket)
        return;
    if (wasConnected)
        socket->sendTextMessage(socketio::disconnectPacket(m_nsp));
    retire(socket);
}

void SocketIoClient::startAttempt()
{
    m_state = State::connecting;
    // Zeroing the heartbeat marks the new attempt as not handshaken, so a ping or CONNECT that
    // arrives before its own open packet is ignored.
    m_deadPeerAfter = {};
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    connect(socket, &QWebSocket::textMessageReceived, this, &SocketIoClient::onText);
    // A refused or failed connection reports an error and may or may not report a
    // disconnect as well; `lose` drops the socket at the first of them.
    connect(socket, &QWebSocket::disconnected, this,
        [this] { lose(QStringLiteral("the connection closed")); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [this, socket] { lose(socket->errorString()); });
    // Armed before `open`, so a connection that hangs in the transport also counts against the
    // limit; only the namespace CONNECT stops it.
    m_attemptTimer->start(attemptLimit);
    socket->open(m_url);
}

void SocketIoClient::onText(const QString& text)
{
    onFrame(socketio::parseFrame(text));
}

void SocketIoClient::onFrame(const Frame& frame)
{
    const bool ours = frame.nsp == m_nsp;
    switch (frame.type) {
    case Frame::Type::open:
        // A second open packet within one attempt is ignored and keeps the first heartbeat values.
        if (m_state != State::connecting || handshaken())
            return;
        // The peer counts as dead when nothing arrives within one interval plus the timeout, e.g.
        // 25000 + 20000 = 45000 ms. Every ping re-arms the ping timer with this same span.
        m_deadPeerAfter = std::chrono::milliseconds { frame.pingInterval }
            + std::chrono::milliseconds { frame.pingTimeout };
        m_pingTimer->start(m_deadPeerAfter);
        send(socketio::connectPacket(m_nsp, m_token));
        return;
    case Frame::Type::ping:
        if (!handshaken())
            return;
        m_pingTimer->start(m_deadPeerAfter);
        send(QString::fromLatin1(socketio::pongPacket));
        return;
    case Frame::Type::close:
        lose(QStringLiteral("the server closed the transport"));
        return;
    case Frame::Type::connect:
        // A CONNECT counts only for our namespace, while connecting and after the handshake. This
        // is the only place the retry count resets.
        if (!ours || m_state != State::connecting || !handshaken())
            return;
        m_attemptTimer->stop();
        m_attempt = 0;
        m_state = State::connected;
        Q_EMIT connected();
        return;
    case Frame::Type::connectError:
        // A refusal stops for good: `stop` arms no reconnect, unlike `lose`.
        if (ours && m_state == State::connecting) {
            qCWarning(lcRealtime) << "The server refused the channel; no new attempt follows";
            stop();
            Q_EMIT stopped();
        }
        return;
    case Frame::Type::disconnect: {
        if (!ours || (m_state != State::connecting && m_state != State::connected))
            return;
        // Read before `stop` changes the state, so `disconnected` is emitted only for an accepted
        // connection; `stopped` follows in either case.
        const bool wasConnected = m_state == State::connected;
        qCWarning(lcRealtime) << "The server ended the channel; no new attempt follows";
        stop();
        if (wasConnected)
            Q_EMIT disconnected();
        Q_EMIT stopped();
        return;
    }
    case Frame::Type::event:
        if (ours && m_state == State::connected)
            Q_EMIT eventReceived(frame.eventName);
        return;
    case Frame::Type::malformed:
    case Frame::Type::ignored:
        return;
    }
}

void SocketIoClient::lose(const QString& reason)
{
    // Guarded so that the error and `disconnected` signals of one socket, or a late timer, lose it
    // only once. In waiting, stopped or disposed it does nothing.
    if (m_state != State::connecting && m_state != State::connected)
        return;
    const bool wasConnected = m_state == State::connected;
    m_attemptTimer->stop();
    m_pingTimer->stop();
    if (m_socket) {
        QWebSocket* socket = m_socket;
        m_socket = nullptr;
        // Detaching first keeps the abort's own signals from reaching `lose` again.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_state = State::waiting;
    // The delay uses the count before the increment: the first loss waits about 1 s, the second
    // about 2 s.
    const std::chrono::milliseconds wait = reconnectDelay(m_attempt, m_random.next());
    qCWarning(lcRealtime).noquote()
        << QStringLiteral("The channel is down (%1); trying again in %2 ms")
               .arg(reason)
               .arg(wait.count());
    m_reconnectTimer->start(wait);
    // The cap keeps the counter small. The delay already sits at 5000 ms from attempt 3 onward,
    // since 1000 · 8 > 5000.
    m_attempt = std::min(m_attempt + 1, maxCountedAttempt);
    if (wasConnected)
        Q_EMIT disconnected();
}

void SocketIoClient::stop()
{
    // Set before the release, so any timer that still fires finds neither connecting nor waiting
    // and does nothing.
    m_state = State::stopped;
    if (QWebSocket* socket = releaseSocket())
        retire(socket);
}

QWebSocket* SocketIoClient::releaseSocket()
{
    m_attemptTimer->stop();
    m_pingTimer->stop();
    m_reconnectTimer->stop();
    // `m_socket` is null before the caller closes the socket, so `send` no longer reaches it.
    QWebSocket* socket = std::exchange(m_socket, nullptr);
    if (socket)
        socket->disconnect(this);
    return socket;
}

void SocketIoClient::send(const QString& text)
{
    // `m_socket` is a QPointer, so a socket deleted elsewhere reads as null here.
    if (m_socket)
        m_socket->sendTextMessage(text);
}

} // namespace kestrolan
