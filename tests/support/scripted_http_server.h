#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace kestrolan::test {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct ScriptedReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    Headers extraHeaders;
    int headDelayMs = 0; // wait before sending the status line and headers
    int bodyDelayMs = 0; // wait between the headers and the body
    int chunkGapMs = 0;  // send the body a tenth at a time, with this wait between the tenths
    bool silent = false; // accept the request and never answer
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    Headers headers;   // in the order received, names lower-cased
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

// A loopback HTTP/1.1 server that answers each request with the next scripted reply (or the
// fallback when the script is empty) and records every request exactly as it arrived.
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    ScriptedHttpServer();
    ~ScriptedHttpServer() override;

    QString baseUrl() const;
    void enqueue(ScriptedReply reply) { m_script.enqueue(std::move(reply)); }
    void setFallback(ScriptedReply reply) { m_fallback = std::move(reply); }
    const QList<RecordedRequest>& requests() const { return m_requests; }

private:
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const ScriptedReply& reply);
    void sendBody(QPointer<QTcpSocket> target, QByteArray rest, qsizetype tenth, int gapMs);

    QTcpServer* m_server;
    QQueue<ScriptedReply> m_script;
    ScriptedReply m_fallback;
    QList<RecordedRequest> m_requests;
};

} // namespace kestrolan::test

Q_DECLARE_METATYPE(kestrolan::test::ScriptedReply)
