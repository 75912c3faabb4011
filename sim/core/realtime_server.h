#pragma once

#include "core/http_message.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <optional>

namespace kestrolan::sim {

struct RealtimeOptions {
    int pingIntervalMs = 25000;
    int pingTimeoutMs = 20000;
    int maxPayload = 1000000;
    QString nameSpace = QStringLiteral("/");
};

class EngineSession;

// Engine.IO 4 over websocket with Socket.IO 5 on top: the realtime channel of the devices.
// A namespace connect must carry a known device token; events then go to that device.
class RealtimeServer : public QObject {
    Q_OBJECT
public:
    using TokenResolver = std::function<std::optional<QString>(const QString& token)>;

    RealtimeServer(RealtimeOptions options, TokenResolver resolver, QObject* parent = nullptr);

    // For the HTTP server: takes a websocket upgrade at /socket.io/, or gives the refusal.
    std::optional<HttpReply> upgrade(const HttpRequest& request, QTcpSocket* socket);

    // Sends the event to every connected socket of the given devices; to all when none given.
    void deliver(const std::optional<QStringList>& deviceIds, const QString& event,
        const QByteArray& payload);
    void dropAll();
    void disconnectDevices(const std::optional<QStringList>& deviceIds);
    void setRefusal(std::optional<QString> message) { m_refusal = std::move(message); }
    Json sessions() const;

    const RealtimeOptions& options() const { return m_options; }
    const std::optional<QString>& refusal() const { return m_refusal; }
    std::optional<QString> resolve(const QString& token) const { return m_resolver(token); }

Q_SIGNALS:
    void deviceConnected(const QString& deviceId);
    void sessionClosed();

private:
    void acceptSocket();

    RealtimeOptions m_options;
    TokenResolver m_resolver;
    QWebSocketServer m_server;
    QList<EngineSession*> m_sessions;
    std::optional<QString> m_refusal;
};

class EngineSession : public QObject {
    Q_OBJECT
public:
    EngineSession(QWebSocket* socket, RealtimeServer& server);

    const QString& sid() const { return m_sid; }
    const std::optional<QString>& deviceId() const { return m_deviceId; }
    bool joined() const { return m_joined; }
    void sendEvent(const QString& event, const QByteArray& payload);
    void disconnectNamespace();
    void abort() { m_socket->abort(); }

Q_SIGNALS:
    void joinedAs(const QString& deviceId);
    void closed();

private:
    void receive(const QString& frame);
    void receiveSocketIo(const QString& packet);
    void connectNamespace(const QString& nameSpace, const QString& payload);
    QString prefix() const;
    void schedulePing();

    QWebSocket* m_socket;
    RealtimeServer& m_server;
    QString m_sid;
    QTimer m_pingTimer;
    QTimer m_pongTimer;
    bool m_joined = false;
    std::optional<QString> m_deviceId;
};

} // namespace kestrolan::sim
