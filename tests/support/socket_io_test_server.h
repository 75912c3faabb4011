#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

namespace kestrolan::test {

// A Socket.IO server that follows a script: it sends the Engine.IO handshake, answers the
// namespace connect as told and records everything its clients send. Tests push further
// frames with `send` and cut connections with `drop`.
class ScriptedSocketIoServer {
public:
    enum class Reply { accept, refuse, silent };

    ScriptedSocketIoServer()
        : m_server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode)
    {
        QObject::connect(
            &m_server, &QWebSocketServer::newConnection, &m_server, [this] { acceptPending(); });
        listen();
    }

    // Listens on the same port as before, so a client can find the server again.
    bool listen()
    {
        if (!m_server.listen(QHostAddress::LocalHost, m_port))
            return false;
        m_port = m_server.serverPort();
        return true;
    }
    void stopListening() { m_server.close(); }

    QString baseUrl(const QString& path = {}) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
    }

    QWebSocket* current() const { return m_sockets.isEmpty() ? nullptr : m_sockets.last().data(); }
    int connections() const { return int(m_sockets.size()); }
    bool connectedNow() const
    {
        return current() && current()->state() == QAbstractSocket::ConnectedState;
    }

    void send(const QString& text) { current()->sendTextMessage(text); }
    void sendBinary(const QByteArray& data) { current()->sendBinaryMessage(data); }
    void drop() { current()->abort(); }

    Reply namespaceReply = Reply::accept;
    bool handshake = true;
    int pingInterval = 25000;
    int pingTimeout = 20000;
    QStringList received;
    QList<QUrl> requestUrls;

private:
    void acceptPending()
    {
        while (QWebSocket* socket = m_server.nextPendingConnection()) {
            // The server owns what it accepted, so that no connection outlives the test.
            socket->setParent(&m_server);
            m_sockets.append(socket);
            requestUrls.append(socket->requestUrl());
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                [this, socket](const QString& text) { onText(socket, text); });
            if (handshake)
                socket->sendTextMessage(
                    QStringLiteral(R"(0{"sid":"s1","upgrades":[],"pingInterval":%1,)"
                                   R"("pingTimeout":%2,"maxPayload":1000000})")
                        .arg(pingInterval)
                        .arg(pingTimeout));
        }
    }

    void onText(QWebSocket* socket, const QString& text)
    {
        received.append(text);
        if (!text.startsWith(QLatin1String("40")) || namespaceReply == Reply::silent)
            return;
        // Answer in the namespace the client asked for: "40/ns,{...}" or "40{...}".
        const QString prefix = text.size() > 2 && text[2] == QLatin1Char('/')
            ? text.mid(2, text.indexOf(QLatin1Char(',')) - 1)
            : QString();
        socket->sendTextMessage(namespaceReply == Reply::accept
                ? QLatin1String("40") + prefix + QLatin1String(R"({"sid":"n1"})")
                : QLatin1String("44") + prefix + QLatin1String(R"({"message":"refused"})"));
    }

    QWebSocketServer m_server;
    QList<QPointer<QWebSocket>> m_sockets;
    quint16 m_port = 0;
};

} // namespace kestrolan::test
