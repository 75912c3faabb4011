/*
 * Accepts loopback connections and collects each socket's bytes until a full head and its
 * Content-Length body have arrived. It then records the request and answers with the next scripted
 * reply, or the fallback when the script is empty. Timers write the head after headDelayMs and the
 * body after bodyDelayMs. The body goes whole, or in tenths spaced by chunkGapMs. QPointer guards
 * let a socket vanish while a timer still waits.
 */
#include "scripted_http_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kestrolan::test {

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key == name)
            return value;
    }
    return {};
}

ScriptedHttpServer::ScriptedHttpServer()
    : m_server(new QTcpServer(this))
{
    // With no port given, the system picks a free one, and baseUrl reads it back.
    m_server->listen(QHostAddress::LocalHost);
    connect(m_server, &QTcpServer::newConnection, this, [this]() {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // Parenting each socket to the server deletes it with the server.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { read(socket); });
        }
    });
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

QString ScriptedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_server->serverPort());
}

void ScriptedHttpServer::read(QTcpSocket* socket)
{
    // Bytes kept from an earlier readyRead sit in the socket's "buffer" property and are joined
    // with the new ones.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // No blank line yet means the head is incomplete, so keep what came and wait for more.
    if (headEnd < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    RecordedRequest request;
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    request.target = start.value(1);
    qsizetype length = 0;
    // The first line is the request line. Each later line splits at its first colon, and a line
    // without one gives -1, so both name and value become the whole line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({ name, value });
        if (name == "content-length")
            length = value.toLongLong();
    }
    // For example, a head ending at 100 with Content-Length 20 needs 124 bytes, counting the 4 of
    // the blank line.
    if (buffer.size() < headEnd + 4 + length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    request.body = buffer.mid(headEnd + 4, length);
    // Bytes past this request stay buffered and are joined with the next read.
    socket->setProperty("buffer", buffer.mid(headEnd + 4 + length));
    m_requests.append(request);
    answer(socket, m_script.isEmpty() ? m_fallback : m_script.dequeue());
}

void ScriptedHttpServer::answer(QTcpSocket* socket, const ScriptedReply& reply)
{
    // A silent reply records the request but never writes, so the client only ends by its own
    // timeout.
    if (reply.silent)
        return;
    QPointer<QTcpSocket> target(socket);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.extraHeaders)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    const QByteArray body = reply.body;
    const int bodyDelay = reply.bodyDelayMs;
    const int gap = reply.chunkGapMs;
    QTimer::singleShot(reply.headDelayMs, this, [target, head, body, bodyDelay, gap, this]() {
        if (!target)
            return;
        target->write(head);
        target->flush();
        // With a gap, the body goes in tenths of at least one byte: 100 bytes give ten writes of
        // 10, and 5 bytes give five writes of 1. Without a gap, one write carries it all.
        const qsizetype tenth = gap > 0 ? std::max<qsizetype>(1, body.size() / 10) : body.size();
        QTimer::singleShot(bodyDelay, this,
            [target, body, tenth, gap, this]() { sendBody(target, body, tenth, gap); });
    });
}

void ScriptedHttpServer::sendBody(
    QPointer<QTcpSocket> target, QByteArray rest, qsizetype tenth, int gapMs)
{
    // Each step writes one slice and schedules the rest. It stops once the socket is gone or
    // nothing is left.
    if (!target || rest.isEmpty())
        return;
    target->write(rest.left(tenth));
    target->flush();
    QTimer::singleShot(gapMs, this, [target, rest = rest.mid(tenth), tenth, gapMs, this]() {
        sendBody(target, rest, tenth, gapMs);
    });
}

} // namespace kestrolan::test
