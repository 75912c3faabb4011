#pragma once

#include "core/traffic.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <optional>

namespace kestrolan::sim {

// A small HTTP/1.1 server on a plain or TLS listener. It is our own rather than QHttpServer
// because tests need what QHttpServer 6.4 does not offer: the reply head and body delayed
// separately, a connection dropped instead of answered, the raw request with its headers in
// order, and the websocket upgrade on the same port handed over untouched.
class HttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    // Takes a websocket upgrade request whose bytes are still unread on the socket; returns
    // a reply to send instead when it refuses the upgrade.
    using UpgradeHandler = std::function<std::optional<HttpReply>(const HttpRequest&, QTcpSocket*)>;

    HttpServer(
        Traffic& traffic, Handler handler, UpgradeHandler upgrade, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port,
        const std::optional<QSslConfiguration>& tls, QString* error);
    quint16 port() const;
    bool secure() const { return m_secure; }

private:
    void accept();

    Traffic& m_traffic;
    Handler m_handler;
    UpgradeHandler m_upgrade;
    QTcpServer* m_server = nullptr;
    bool m_secure = false;
};

// One client connection: reads requests one after another and answers each in turn.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, Traffic& traffic, const HttpServer::Handler& handler,
        const HttpServer::UpgradeHandler& upgrade);

private:
    enum class State { head, body, responding, gone };

    void readMore();
    bool readHead();
    void dispatch();
    void respond(const HttpReply& reply, int headDelayMs, int bodyDelayMs);
    void writeHead();
    void writeBody();
    void refuse(int status, const QString& message);

    QPointer<QTcpSocket> m_socket;
    Traffic& m_traffic;
    const HttpServer::Handler& m_handler;
    const HttpServer::UpgradeHandler& m_upgrade;
    State m_state = State::head;
    HttpRequest m_request;
    qint64 m_bodyLeft = 0;
    HttpReply m_reply;
    int m_bodyDelayMs = 0;
    bool m_cutBody = false;
    bool m_keepAlive = true;
};

} // namespace kestrolan::sim
