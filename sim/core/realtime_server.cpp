/*
 * Speaks Engine.IO 4 with Socket.IO on websockets that HttpServer hands over unread. upgrade
 * checks the path and query, then passes the raw socket to a QWebSocketServer that completes the
 * handshake, and acceptSocket wraps each new websocket in an EngineSession. A session sends the
 * open packet and runs a ping and pong cycle with the configured timings. It joins the configured
 * namespace only when the token in its connect payload resolves to a device id. deliver and
 * disconnectDevices act on joined sessions, optionally only on those whose device id is listed.
 */
#include "core/realtime_server.h"

#include "core/engine.h"

namespace kestrolan::sim {

namespace {

// Handshake errors carry a numeric Engine.IO code with status 400.
HttpReply engineError(int code, const char* message)
{
    return HttpReply::json(400, Json { { "code", code }, { "message", message } });
}

QByteArray jsonText(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

} // namespace

RealtimeServer::RealtimeServer(RealtimeOptions options, TokenResolver resolver, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_resolver(std::move(resolver))
    , m_server(QStringLiteral("kestrolan-sim"), QWebSocketServer::NonSecureMode)
{
    connect(&m_server, &QWebSocketServer::newConnection, this, &RealtimeServer::acceptSocket);
}

std::optional<HttpReply> RealtimeServer::upgrade(const HttpRequest& request, QTcpSocket* socket)
{
    const QString path = request.path();
    if (path != QLatin1String("/socket.io/") && path != QLatin1String("/socket.io"))
        return HttpReply::error(
            404, QStringLiteral("NOT_FOUND"), QStringLiteral("No websocket here."));
    const QUrlQuery query = request.query();
    // Only EIO=4 over a direct websocket is served, and any sid in the query is answered with the
    // unknown-session error.
    if (query.queryItemValue(QStringLiteral("EIO")) != QLatin1String("4"))
        return engineError(5, "Unsupported protocol version");
    if (query.queryItemValue(QStringLiteral("transport")) != QLatin1String("websocket"))
        return engineError(0, "Transport unknown");
    if (query.hasQueryItem(QStringLiteral("sid")))
        return engineError(1, "Session ID unknown");
    // The socket is owned here before handleConnection reads the still-unread upgrade request from
    // it.
    socket->setParent(this);
    m_server.handleConnection(socket);
    return std::nullopt;
}

void RealtimeServer::acceptSocket()
{
    while (QWebSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(quint64(m_options.maxPayload));
        auto* session = new EngineSession(socket, *this);
        m_sessions.append(session);
        connect(session, &EngineSession::joinedAs, this, &RealtimeServer::deviceConnected);
        // A closed session leaves the list before its deletion is queued, so deliver no longer
        // reaches it.
        connect(session, &EngineSession::closed, this, [this, session] {
            m_sessions.removeAll(session);
            session->deleteLater();
            Q_EMIT sessionClosed();
        });
    }
}

void RealtimeServer::deliver(
    const std::optional<QStringList>& deviceIds, const QString& event, const QByteArray& payload)
{
    for (EngineSession* session : std::as_const(m_sessions)) {
        // No deviceIds means every joined session; a list reaches only the sessions whose device
        // id is in it, so an empty list reaches none.
        if (session->joined()
            && (!deviceIds || (session->deviceId() && deviceIds->contains(*session->deviceId()))))
            session->sendEvent(event, payload);
    }
}

void RealtimeServer::dropAll()
{
    // Iterates a copy, because aborting a session can lead to its removal from m_sessions.
    const QList<EngineSession*> sessions = m_sessions;
    for (EngineSession* session : sessions)
        session->abort();
}

void RealtimeServer::disconnectDevices(const std::optional<QStringList>& deviceIds)
{
    for (EngineSession* session : std::as_const(m_sessions)) {
        if (session->joined()
            && (!deviceIds || (session->deviceId() && deviceIds->contains(*session->deviceId()))))
            session->disconnectNamespace();
    }
}

Json RealtimeServer::sessions() const
{
    Json out = Json::array();
    for (const EngineSession* session : m_sessions) {
        out.push_back({ { "sid", str(session->sid()) }, { "joined", session->joined() },
            { "deviceId",
                session->deviceId() ? Json(str(*session->deviceId())) : Json(nullptr) } });
    }
    return out;
}

EngineSession::EngineSession(QWebSocket* socket, RealtimeServer& server)
    : QObject(&server)
    , m_socket(socket)
    , m_server(server)
    , m_sid(QString::fromLatin1(randomToken(15)))
{
    // The timers alternate: the ping timer sends "2" and starts the pong timer, and a "3" that
    // arrives while the pong timer runs restarts the ping interval.
    m_pingTimer.setSingleShot(true);
    m_pongTimer.setSingleShot(true);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        m_socket->sendTextMessage(QStringLiteral("2"));
        m_pongTimer.start(m_server.options().pingTimeoutMs);
    });
    // A peer that misses its pong is gone: the connection is closed as a ping time-out.
    connect(&m_pongTimer, &QTimer::timeout, this, [this] { m_socket->abort(); });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &EngineSession::receive);
    connect(m_socket, &QWebSocket::disconnected, this, [this] {
        m_pingTimer.stop();
        m_pongTimer.stop();
        m_joined = false;
        m_socket->deleteLater();
        Q_EMIT closed();
    });

    const RealtimeOptions& o = m_server.options();
    const Json open { { "sid", str(m_sid) }, { "upgrades", Json::array() },
        { "pingInterval", o.pingIntervalMs }, { "pingTimeout", o.pingTimeoutMs },
        { "maxPayload", o.maxPayload } };
    // The open packet is '0' followed by the handshake JSON; upgrades is empty because the session
    // already runs on a websocket.
    m_socket->sendTextMessage(QLatin1Char('0') + QString::fromUtf8(jsonText(open)));
    schedulePing();
}

void EngineSession::schedulePing()
{
    m_pingTimer.start(m_server.options().pingIntervalMs);
}

void EngineSession::receive(const QString& frame)
{
    if (frame.isEmpty())
        return;
    // Type '3' is a pong, '1' a close and '4' a Socket.IO packet. Client pings, upgrades and noops
    // are ignored, and any other type closes the socket with a protocol error.
    switch (frame.at(0).unicode()) {
    case '3':
        if (m_pongTimer.isActive()) {
            m_pongTimer.stop();
            schedulePing();
        }
        return;
    case '1':
        m_socket->close();
        return;
    case '4':
        receiveSocketIo(frame.mid(1));
        return;
    case '2':
    case '5':
    case '6':
        return;
    default:
        m_socket->close(
            QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("Invalid packet"));
    }
}

QString EngineSession::prefix() const
{
    const QString& ns = m_server.options().nameSpace;
    // The default namespace needs no prefix, while any other namespace puts "/name," in front of
    // each payload.
    return ns == QLatin1String("/") ? QString() : ns + QLatin1Char(',');
}

void EngineSession::receiveSocketIo(const QString& packet)
{
    if (packet.isEmpty())
        return;
    const QChar type = packet.at(0);
    QString rest = packet.mid(1);
    QString nameSpace = QStringLiteral("/");
    // A namespace runs from the slash to the first comma, so "/app,{}" gives "/app" and "{}"; with
    // no comma the payload is empty.
    if (rest.startsWith(QLatin1Char('/'))) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        nameSpace = comma < 0 ? rest : rest.left(comma);
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
    }
    if (type == QLatin1Char('0')) {
        connectNamespace(nameSpace, rest);
    } else if (type == QLatin1Char('1') && nameSpace == m_server.options().nameSpace) {
        m_joined = false;
    }
}

void EngineSession::connectNamespace(const QString& nameSpace, const QString& payload)
{
    const QString reply
        = nameSpace == QLatin1String("/") ? QString() : nameSpace + QLatin1Char(',');
    auto refuse = [&](const char* message) {
        m_socket->sendTextMessage(
            QStringLiteral("44") + reply + QString::fromUtf8(jsonText({ { "message", message } })));
    };
    if (nameSpace != m_server.options().nameSpace)
        return refuse("Invalid namespace");
    // A server-wide refusal, when set, turns away every connect before the token is read.
    if (const auto& refusal = m_server.refusal()) {
        const std::string message = str(*refusal);
        return refuse(message.c_str());
    }
    // Bad or empty JSON parses to a discarded value without throwing, so it fails the object check
    // and ends in Unauthorized.
    const nlohmann::json auth = nlohmann::json::parse(payload.toStdString(), nullptr, false);
    std::optional<QString> device;
    if (auth.is_object() && auth.contains("deviceToken") && auth["deviceToken"].is_string())
        device = m_server.resolve(QString::fromStdString(auth["deviceToken"].get<std::string>()));
    if (!device)
        return refuse("Unauthorized");
    m_deviceId = device;
    m_joined = true;
    // The acknowledgement carries a fresh Socket.IO sid, separate from the Engine.IO sid sent in
    // the open packet.
    m_socket->sendTextMessage(QStringLiteral("40") + reply
        + QString::fromUtf8(jsonText({ { "sid", str(QString::fromLatin1(randomToken(15))) } })));
    Q_EMIT joinedAs(*device);
}

void EngineSession::sendEvent(const QString& event, const QByteArray& payload)
{
    // When the payload is not valid JSON, the event goes out with its name only.
    const nlohmann::json data = nlohmann::json::parse(payload.toStdString(), nullptr, false);
    nlohmann::json packet = nlohmann::json::array({ str(event) });
    if (!data.is_discarded())
        packet.push_back(data);
    m_socket->sendTextMessage(
        QStringLiteral("42") + prefix() + QString::fromStdString(packet.dump()));
}

void EngineSession::disconnectNamespace()
{
    m_joined = false;
    // "41" tells the client its namespace was disconnected while the websocket stays open.
    m_socket->sendTextMessage(QStringLiteral("41") + prefix());
}

} // namespace kestrolan::sim
