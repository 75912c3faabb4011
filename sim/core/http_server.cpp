/*
 * Serves HTTP/1.1 on a plain or TLS listener, turning each accepted socket into an HttpConnection
 * parented to the server. A connection cycles through head, body and responding, then returns to
 * head for keep-alive or moves to gone. readHead peeks the head, dispatch records the request with
 * Traffic and takes any Fault for it, and respond passes the reply to writeHead and writeBody,
 * whose timers let a Fault delay the head and body separately. A websocket upgrade is spotted
 * before any head bytes are consumed, so the upgrade handler receives the socket unread; a refused
 * upgrade is answered here and then closed.
 */
#include "core/http_server.h"

#include <QDateTime>
#include <QLocale>
#include <QSslServer>
#include <QTimer>

namespace kestrolan::sim {

namespace {

// A head that has not ended within this many bytes gets 431, and a declared body above
// maxBodyBytes gets 413 before any of it is read.
constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qint64 maxBodyBytes = 4 * 1024 * 1024;

// Matches one comma-separated token regardless of case and spaces, so "Keep-Alive, Upgrade"
// contains "upgrade".
bool hasToken(const QByteArray& value, QByteArrayView token)
{
    const QList<QByteArray> parts = value.split(',');
    for (const QByteArray& part : parts) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray httpDate()
{
    // The C locale keeps day and month names in English, whatever the system locale is.
    return QLocale::c()
        .toString(
            QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
        .toLatin1();
}

} // namespace

HttpServer::HttpServer(Traffic& traffic, Handler handler, UpgradeHandler upgrade, QObject* parent)
    : QObject(parent)
    , m_traffic(traffic)
    , m_handler(std::move(handler))
    , m_upgrade(std::move(upgrade))
{
}

bool HttpServer::listen(const QHostAddress& address, quint16 port,
    const std::optional<QSslConfiguration>& tls, QString* error)
{
    if (tls) {
        auto* server = new QSslServer(this);
        server->setSslConfiguration(*tls);
        m_server = server;
        m_secure = true;
    } else {
        m_server = new QTcpServer(this);
    }
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpServer::accept);
    if (!m_server->listen(address, port)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 HttpServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void HttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto* connection = new HttpConnection(socket, m_traffic, m_handler, m_upgrade);
        connection->setParent(this);
    }
}

HttpConnection::HttpConnection(QTcpSocket* socket, Traffic& traffic,
    const HttpServer::Handler& handler, const HttpServer::UpgradeHandler& upgrade)
    : m_socket(socket)
    , m_traffic(traffic)
    , m_handler(handler)
    , m_upgrade(upgrade)
{
    // The connection owns the socket, so deleting the connection also deletes the socket.
    socket->setParent(this);
    // Replies are small; waiting to fill a segment only adds the peer's delayed-ack pause.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        m_state = State::gone;
        deleteLater();
    });
    // Bytes may already be buffered before readyRead was connected, so one read is queued for the
    // next event-loop turn.
    QTimer::singleShot(0, this, &HttpConnection::readMore);
}

void HttpConnection::readMore()
{
    // While a reply is being written, new bytes stay on the socket; writeBody queues a read once
    // the state is back at head.
    if (!m_socket || m_state == State::responding || m_state == State::gone)
        return;
    if (m_state == State::head && !readHead())
        return;
    if (m_state != State::body)
        return;
    // Reads no more than the declared length, so bytes of a pipelined next request stay on the
    // socket.
    const QByteArray chunk = m_socket->read(m_bodyLeft);
    m_request.body.append(chunk);
    m_bodyLeft -= chunk.size();
    if (m_bodyLeft == 0)
        dispatch();
}

// Parses the head from bytes still on the socket, so that an upgrade request can be handed
// to the websocket server as it arrived.
bool HttpConnection::readHead()
{
    // Peeks 4 bytes past the limit, so a head of exactly maxHeadBytes plus its CRLFCRLF is still
    // found. Bytes are consumed only once the head's outcome is known.
    const QByteArray peeked = m_socket->peek(maxHeadBytes + 4);
    const qsizetype end = peeked.indexOf("\r\n\r\n");
    if (end < 0) {
        if (peeked.size() > maxHeadBytes)
            refuse(431, QStringLiteral("The request head is too large."));
        return false;
    }
    QString problem;
    std::optional<HttpRequest> request = parseRequestHead(peeked.left(end), &problem);
    if (!request) {
        m_socket->read(end + 4);
        refuse(400, problem);
        return false;
    }
    m_request = std::move(*request);
    m_request.peer = m_socket->peerAddress();

    const QByteArray connectionHeader = m_request.header("connection");
    // HTTP/1.1 stays open unless the client sends close; HTTP/1.0 closes unless it asks for
    // keep-alive.
    m_keepAlive = m_request.version == "HTTP/1.1" ? !hasToken(connectionHeader, "close")
                                                  : hasToken(connectionHeader, "keep-alive");
    const bool upgrade = hasToken(connectionHeader, "upgrade")
        && m_request.header("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    // Traffic sees the upgrade before the handler does, so a Fault can drop the connection or
    // answer with its own reply instead of the handshake.
    if (upgrade) {
        m_traffic.record(m_request);
        const std::optional<Fault> fault = m_traffic.take(m_request);
        std::optional<HttpReply> refusal = fault && fault->reply ? fault->reply : std::nullopt;
        if (fault && fault->close) {
            m_socket->abort();
            return false;
        }
        if (!refusal) {
            QTcpSocket* socket = m_socket;
            // Signals and ownership are released first, so the upgrade handler gets the socket
            // with the head still unread.
            socket->disconnect(this);
            socket->setParent(nullptr);
            refusal = m_upgrade(m_request, socket);
            // Accepted: the socket now belongs to the websocket side, so this object forgets it
            // and deletes itself.
            if (!refusal) {
                m_socket.clear();
                m_state = State::gone;
                deleteLater();
                return false;
            }
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
            connect(socket, &QTcpSocket::disconnected, this, [this] {
                m_state = State::gone;
                deleteLater();
            });
        }
        // The head is consumed only now, and a refused upgrade always closes the connection after
        // the reply.
        m_socket->read(end + 4);
        m_keepAlive = false;
        respond(*refusal, fault ? fault->headDelayMs : 0, fault ? fault->bodyDelayMs : 0);
        return false;
    }

    m_socket->read(end + 4);
    if (hasToken(m_request.header("transfer-encoding"), "chunked")) {
        refuse(411, QStringLiteral("Send the body with a content length."));
        return false;
    }
    bool ok = true;
    const QByteArray length = m_request.header("content-length");
    m_bodyLeft = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || m_bodyLeft < 0) {
        refuse(400, QStringLiteral("Invalid content length."));
        return false;
    }
    if (m_bodyLeft > maxBodyBytes) {
        refuse(413, QStringLiteral("The request body is too large."));
        return false;
    }
    m_state = State::body;
    return true;
}

void HttpConnection::dispatch()
{
    m_traffic.record(m_request);
    const std::optional<Fault> fault = m_traffic.take(m_request);
    if (fault && fault->close) {
        m_state = State::gone;
        m_socket->abort();
        return;
    }
    // A Fault's reply replaces the handler's. padTo appends spaces until the body has at least
    // that many bytes.
    HttpReply reply = fault && fault->reply ? *fault->reply : m_handler(m_request);
    if (fault && fault->padTo > reply.body.size())
        reply.body.append(QByteArray(fault->padTo - reply.body.size(), ' '));
    m_cutBody = fault && fault->cutBody;
    respond(reply, fault ? fault->headDelayMs : 0, fault ? fault->bodyDelayMs : 0);
}

void HttpConnection::refuse(int status, const QString& message)
{
    m_keepAlive = false;
    respond(HttpReply::error(status, QStringLiteral("BAD_REQUEST"), message), 0, 0);
}

void HttpConnection::respond(const HttpReply& reply, int headDelayMs, int bodyDelayMs)
{
    m_state = State::responding;
    m_reply = reply;
    m_bodyDelayMs = bodyDelayMs;
    if (headDelayMs > 0)
        QTimer::singleShot(headDelayMs, this, &HttpConnection::writeHead);
    else
        writeHead();
}

void HttpConnection::writeHead()
{
    if (!m_socket || m_state == State::gone)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_reply.status) + ' '
        + reasonPhrase(m_reply.status) + "\r\n";
    head += "Date: " + httpDate() + "\r\n";
    if (!m_reply.contentType.isEmpty())
        head += "Content-Type: " + m_reply.contentType + "\r\n";
    // Content-Length is computed before any cut, so it counts the whole body. With an 11-byte body
    // the head says 11 and only 5 bytes follow.
    if (m_reply.status != 204)
        head += "Content-Length: " + QByteArray::number(m_reply.body.size()) + "\r\n";
    if (m_cutBody) {
        // The head promises the whole body; half of it comes before the connection ends.
        m_reply.body.truncate(m_reply.body.size() / 2);
        m_keepAlive = false;
    }
    for (const auto& [name, value] : std::as_const(m_reply.headers))
        head += name + ": " + value + "\r\n";
    head += m_keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    // With a body delay the head is flushed alone and the body follows from a timer; otherwise
    // head and body go out in one write.
    if (m_bodyDelayMs > 0) {
        m_socket->write(head);
        m_socket->flush();
        QTimer::singleShot(m_bodyDelayMs, this, &HttpConnection::writeBody);
        return;
    }
    if (m_reply.status != 204)
        head += m_reply.body;
    m_reply.body.clear();
    m_socket->write(head);
    writeBody();
}

void HttpConnection::writeBody()
{
    if (!m_socket || m_state == State::gone)
        return;
    if (m_reply.status != 204)
        m_socket->write(m_reply.body);
    // Without keep-alive, disconnectFromHost lets the written bytes drain first, and the
    // disconnected signal then deletes the connection.
    if (!m_keepAlive) {
        m_state = State::gone;
        m_socket->disconnectFromHost();
        return;
    }
    m_state = State::head;
    m_request = HttpRequest();
    // Pipelined bytes that arrived during the reply raise no new readyRead, so a read is queued
    // for them.
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpConnection::readMore);
}

} // namespace kestrolan::sim
