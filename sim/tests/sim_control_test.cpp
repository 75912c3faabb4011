/*
 * Exercises the simulator's control API through SimFixture: the request log, injected faults that
 * replace or damage the next matching replies, bulk call creation, event emission with a count,
 * and adopting a device under a chosen token. Most tests use the fixture's send and control
 * helpers, which return parsed Reply values. The connection-level faults use RawClient instead, a
 * bare TCP socket that writes one HTTP request and reads raw bytes, because a dropped, delayed or
 * cut reply cannot be seen through parsed JSON. Each test builds its own SimFixture and registers
 * its faults on it.
 */
#include "support/sim_fixture.h"
#include "test_runner.h"

#include <QTcpSocket>
#include <QTest>

using namespace kestrolan::sim;
using namespace kestrolan::sim::test;
using nlohmann::json;

namespace {

// Sends one raw request and gathers whatever comes back until `done` says enough.
class RawClient {
public:
    // Connects to the simulator on localhost and blocks in waitForConnected (Qt's default timeout)
    // so that get() can write at once.
    explicit RawClient(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected();
    }
    void get(const QByteArray& path)
    {
        // Writes a minimal bodiless HTTP/1.1 GET; the path is sent as given, so it must carry the
        // /api prefix that the fixture's send adds on its own.
        socket.write("GET " + path + " HTTP/1.1\r\nHost: x\r\nAccept: application/json\r\n\r\n");
    }
    QByteArray take()
    {
        // Appends whatever has arrived since the last call and returns everything so far, so
        // calling it repeatedly inside a QTRY loop builds up the whole reply in received.
        received += socket.readAll();
        return received;
    }

    QTcpSocket socket;
    QByteArray received;
};

} // namespace

class SimControlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The logged entry keeps the full /api path, the body as sent (the empty object serialises to
    // {}), and the headers as [name, value] pairs with lower-case names.
    void requestLogKeepsWhatWasSent()
    {
        SimFixture sim;
        const QString token = sim.pair(QStringLiteral("board"));
        // Pairing makes requests of its own; clearing the log here leaves exactly one entry, the
        // logout, for the checks below.
        sim.control("DELETE", QStringLiteral("/requests"));
        sim.send("POST", QStringLiteral("/v1/device/operator/logout"), json::object(), token);
        const json log = sim.control("GET", QStringLiteral("/requests")).body["requests"];
        QCOMPARE(log.size(), 1u);
        QCOMPARE(log[0]["method"].get<std::string>(), "POST");
        QCOMPARE(log[0]["path"].get<std::string>(), "/api/v1/device/operator/logout");
        QCOMPARE(log[0]["body"].get<std::string>(), "{}");
        bool sawToken = false;
        // The bearer header may sit anywhere among the headers; |= keeps the flag set once any
        // pair matches.
        for (const json& header : log[0]["headers"])
            sawToken
                |= header[0] == "authorization" && header[1] == "Bearer " + token.toStdString();
        QVERIFY(sawToken);
    }

    // Two faults are registered. The first matches method and exact path and replaces two replies
    // with a 503 carrying the given error body; the second matches any path containing /board, has
    // no count, and makes one reply a non-JSON 500.
    void faultsReplaceTheNextMatchingReplies()
    {
        SimFixture sim;
        const QString token = sim.pair(QStringLiteral("board"));
        sim.control("POST", QStringLiteral("/faults"),
            { { "method", "GET" }, { "path", "/api/v1/device/me" }, { "count", 2 },
                { "status", 503 },
                { "body", { { "code", "MAINTENANCE" }, { "message", "Back soon" } } } });
        sim.control("POST", QStringLiteral("/faults"),
            { { "pathContains", "/board" }, { "nonJson", true } });
        // With count 2 only the first two matching requests are refused; the next one gets the
        // real reply with 200.
        for (int i = 0; i < 2; ++i) {
            const Reply refused = sim.send("GET", QStringLiteral("/v1/device/me"), nullptr, token);
            QCOMPARE(refused.status, 503);
            QCOMPARE(refused.code(), QStringLiteral("MAINTENANCE"));
        }
        QCOMPARE(sim.send("GET", QStringLiteral("/v1/device/me"), nullptr, token).status, 200);
        // nonJson leaves a body the fixture cannot parse, which shows up as a discarded json
        // value. The following 200 shows that the fault applies once.
        const Reply html = sim.send("GET", QStringLiteral("/v1/device/board"), nullptr, token);
        QCOMPARE(html.status, 500);
        QVERIFY(html.body.is_discarded());
        QCOMPARE(sim.send("GET", QStringLiteral("/v1/device/board"), nullptr, token).status, 200);
    }

    // close: true makes the server drop the connection without writing anything, so the socket
    // reaches UnconnectedState and no bytes were received.
    void closedConnection()
    {
        SimFixture sim;
        sim.control(
            "POST", QStringLiteral("/faults"), { { "path", "/api/health" }, { "close", true } });
        RawClient client(sim.server().port());
        client.get("/api/health");
        QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(client.take().isEmpty());
    }

    void bodyDelayedAfterTheHead()
    {
        SimFixture sim;
        // 600000 ms is ten minutes, far beyond the QTRY timeout, so only the status line and
        // headers arrive; the bytes must end exactly at the blank line.
        sim.control("POST", QStringLiteral("/faults"),
            { { "path", "/api/health" }, { "bodyDelayMs", 600000 } });
        RawClient client(sim.server().port());
        client.get("/api/health");
        QTRY_VERIFY(client.take().contains("\r\n\r\n"));
        QVERIFY(client.received.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(client.received.endsWith("\r\n\r\n"));
    }

    // A head that promises the whole body, half of it, and the connection's end.
    void cutBody()
    {
        SimFixture sim;
        sim.control("POST", QStringLiteral("/faults"),
            { { "path", "/api/health" }, { "cutBody", true }, { "padTo", 1000 } });
        RawClient client(sim.server().port());
        client.get("/api/health");
        QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
        const QByteArray received = client.take();
        // The head ends at the first CRLF CRLF and the body is whatever follows those four bytes.
        // With padTo 1000, Content-Length says 1000 while 500 bytes arrive.
        const qsizetype end = received.indexOf("\r\n\r\n");
        QVERIFY(end > 0);
        QVERIFY(received.left(end).contains("Content-Length: 1000\r\n"));
        QCOMPARE(received.size() - end - 4, 500);
    }

    // Padding the reply to 5 MiB must leave the JSON the fixture parses equal to the unpadded
    // reply, and a negative padTo is refused with 400.
    void paddedReplyStaysItsJson()
    {
        SimFixture sim;
        const QString token = sim.pair(QStringLiteral("board"));
        const Reply before = sim.send("GET", QStringLiteral("/v1/device/me"), nullptr, token);
        sim.control("POST", QStringLiteral("/faults"),
            { { "path", "/api/v1/device/me" }, { "padTo", 5 * 1024 * 1024 } });
        const Reply padded = sim.send("GET", QStringLiteral("/v1/device/me"), nullptr, token);
        QCOMPARE(padded.status, 200);
        QVERIFY(padded.body == before.body);
        QCOMPARE(sim.control("POST", QStringLiteral("/faults"), { { "padTo", -1 } }).status, 400);
    }

    void countRepeatsACallAndAnEvent()
    {
        SimFixture sim;
        const QString token = sim.pair(QStringLiteral("board"));
        // Counts the calls in the board snapshot; the count of 40 on /calls must raise it by
        // exactly 40, while a count of 0 on the emit endpoint is refused with 400.
        const auto open = [&] {
            return sim.send("GET", QStringLiteral("/v1/device/board"), nullptr, token)
                .body["calls"]
                .size();
        };
        const std::size_t before = open();
        QCOMPARE(sim.control("POST", QStringLiteral("/calls"),
                        { { "locationId", "loc-press-line-1" }, { "callTypeId", "ct-waste" },
                            { "count", 40 } })
                     .status,
            201);
        QCOMPARE(open(), before + 40);
        QCOMPARE(sim.control("POST", QStringLiteral("/realtime/emit"),
                        { { "event", "call.updated" }, { "count", 0 } })
                     .status,
            400);
    }

    // After a restart the server knows a device again by the token it had.
    void adoptedDeviceIsKnownByItsToken()
    {
        SimFixture sim;
        const json device { { "deviceId", "dev_before" }, { "token", "token-before" },
            { "name", "Press line" },
            { "assignment", { { "kind", "location" }, { "locationId", "loc-press-line-1" } } } };
        // The device is created with its own id, token and location assignment, and the token
        // authenticates device requests at once; posting the same device a second time is refused
        // with 400.
        QCOMPARE(sim.control("POST", QStringLiteral("/devices"), device).status, 201);
        const Reply me = sim.send(
            "GET", QStringLiteral("/v1/device/me"), nullptr, QStringLiteral("token-before"));
        QCOMPARE(me.status, 200);
        QCOMPARE(me.body["deviceId"].get<std::string>(), "dev_before");
        QCOMPARE(me.body["location"]["id"].get<std::string>(), "loc-press-line-1");
        QCOMPARE(sim.control("POST", QStringLiteral("/devices"), device).status, 400);
    }

    void headDelayed()
    {
        SimFixture sim;
        // headDelayMs holds back the whole reply. The request log proves that the request was
        // handled before the test checks that no bytes arrived and the socket is still open.
        sim.control("POST", QStringLiteral("/faults"),
            { { "path", "/api/health" }, { "headDelayMs", 600000 } });
        RawClient client(sim.server().port());
        client.get("/api/health");
        // Handled (it is in the log) but nothing written yet.
        QTRY_COMPARE(sim.control("GET", QStringLiteral("/requests")).body["requests"].size(), 1u);
        // A short wait gives any bytes already written time to arrive, so an empty read means
        // nothing was sent, not merely that it was late.
        QTest::qWait(50);
        QVERIFY(client.take().isEmpty());
        QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    }
};

// The generated moc file, included next, supplies the meta-object code for the Q_OBJECT test class
// declared in this .cpp file.
KESTROLAN_TEST_GUILESS_MAIN(SimControlTest)
#include "sim_control_test.moc"
