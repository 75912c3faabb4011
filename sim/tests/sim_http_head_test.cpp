/*
 * Data-driven tests for parseRequestHead, which turns the bytes of an HTTP request head, without
 * its closing blank line, into an HttpRequest. When it refuses a head it returns an empty optional
 * and writes a reason into the given string. The accepted rows check the target and the ordered
 * header list; the refused rows check which of the two reason messages comes back.
 */
#include "core/http_message.h"
#include "test_runner.h"

#include <QTest>

using namespace kestrolan::sim;

class SimHttpHeadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headParsed_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<HeaderList>("headers");
        // Header names keep their case, and a repeated name stays a separate entry in its place.
        // Only the spaces around a value are trimmed, and a colon inside the value is kept.
        QTest::newRow("names as sent, values trimmed, in order")
            << QByteArray("GET /a%20b?x=1 HTTP/1.1\r\nHost: h\r\nX-Two:  a: b \r\nhost: again")
            << QByteArray("/a%20b?x=1")
            << HeaderList { { "Host", "h" }, { "X-Two", "a: b" }, { "host", "again" } };
        // A bare LF separates lines as well as CRLF, and HTTP/1.0 is accepted alongside 1.1.
        QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.0\nAccept: */*")
                                         << QByteArray("/") << HeaderList { { "Accept", "*/*" } };
        QTest::newRow("no headers, empty value")
            << QByteArray("DELETE /x HTTP/1.1\r\nX-Empty:") << QByteArray("/x")
            << HeaderList { { "X-Empty", "" } };
    }
    void headParsed()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, target);
        QFETCH(HeaderList, headers);
        QString problem;
        const std::optional<HttpRequest> request = parseRequestHead(head, &problem);
        QVERIFY2(request, qPrintable(problem));
        QCOMPARE(request->target, target);
        QCOMPARE(request->headers, headers);
    }

    void headRefused_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("problem");
        const QString line = QStringLiteral("Malformed request line.");
        const QString header = QStringLiteral("Malformed header line.");
        QTest::newRow("empty") << QByteArray() << line;
        // The request line must have exactly three space-separated parts, and its version must be
        // HTTP/1.x, so HTTP/2 is refused.
        QTest::newRow("two parts") << QByteArray("GET /") << line;
        QTest::newRow("four parts") << QByteArray("GET / x HTTP/1.1") << line;
        QTest::newRow("not HTTP/1") << QByteArray("GET / HTTP/2") << line;
        QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHost") << header;
        QTest::newRow("header without name") << QByteArray("GET / HTTP/1.1\r\n: v") << header;
        // An empty line inside the head counts as a malformed header, because the head passed in
        // must already stop before its blank line.
        QTest::newRow("blank header line") << QByteArray("GET / HTTP/1.1\r\n\r\nHost: h") << header;
    }
    void headRefused()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, problem);
        QString reason;
        QVERIFY(!parseRequestHead(head, &reason));
        QCOMPARE(reason, problem);
    }
};

KESTROLAN_TEST_GUILESS_MAIN(SimHttpHeadTest)
#include "sim_http_head_test.moc"
