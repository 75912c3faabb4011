/*
 * Drives SocketIoClient against a scripted local Socket.IO server, with a manual clock and a fixed
 * random source so every reconnect delay, connect timeout and ping deadline is set by the test
 * rather than by real time. Each slot builds a client through the shared log helper, which records
 * "connected", "disconnected" and "event:<name>" entries, and reads what the server received to
 * check the packets sent. The free functions reconnectDelay and socketio::parseFrame are also
 * tested on their own, for the backoff numbers and for how each text frame is classified. init and
 * cleanup give every slot a fresh clock, random source and server.
 */
#include "net/socket_io_client.h"
#include "net/socket_io_packet.h"
#include "platform/clock.h"
#include "support/socket_io_client_log.h"
#include "support/socket_io_test_server.h"
#include "test_runner.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <cmath>
#include <limits>
#include <memory>

using namespace std::chrono_literals;

namespace kestrolan {

using test::ScriptedSocketIoServer;

class SocketIoClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A random value of 0.5 gives no spread, so the first reconnect waits exactly 1000 ms.
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_random = std::make_unique<FixedRandom>(std::vector<double> { 0.5 });
        m_server = std::make_unique<ScriptedSocketIoServer>();
        m_socket.log.clear();
    }
    // The client is released before the server it talks to.
    void cleanup()
    {
        m_socket.client.reset();
        m_server.reset();
    }

    // The connect packet is "40", then the namespace and a comma unless it is the root, then the
    // auth object with the token JSON-escaped; a trailing slash is dropped and both "" and "/"
    // mean the root.
    void connectPacketCarriesTheAuthObject_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("packet");
        QTest::newRow("root") << ""
                              << "tok"
                              << "40{\"deviceToken\":\"tok\"}";
        QTest::newRow("root with slash") << "/"
                                         << "tok"
                                         << "40{\"deviceToken\":\"tok\"}";
        QTest::newRow("namespace") << "/forklift"
                                   << "tok"
                                   << "40/forklift,{\"deviceToken\":\"tok\"}";
        QTest::newRow("namespace with slash") << "/forklift/"
                                              << "tok"
                                              << "40/forklift,{\"deviceToken\":\"tok\"}";
        QTest::newRow("token needing escapes") << ""
                                               << "a\"b\\c"
                                               << "40{\"deviceToken\":\"a\\\"b\\\\c\"}";
    }
    void connectPacketCarriesTheAuthObject()
    {
        QFETCH(QString, path);
        QFETCH(QString, token);
        QFETCH(QString, packet);
        makeClient(path, token);
        m_socket.client->open();
        // The server sees only the connect packet, and "connected" is logged once its namespace
        // answers.
        QTRY_COMPARE(m_server->received, QStringList { packet });
        QTRY_COMPARE(m_socket.log, QStringList { "connected" });

        // The websocket request goes to /socket.io/ over plain ws with EIO=4 and the websocket
        // transport.
        const QUrl url = m_server->requestUrls.value(0);
        QCOMPARE(url.scheme(), "ws");
        QCOMPARE(url.path(), "/socket.io/");
        QCOMPARE(QUrlQuery(url).queryItemValue("EIO"), "4");
        QCOMPARE(QUrlQuery(url).queryItemValue("transport"), "websocket");
    }

    // An https base address becomes wss with host and port kept, and the base path becomes the
    // namespace.
    void secureAddressesUseWss()
    {
        SocketIoClient client(QUrl("https://calls.example:8443/plant"), "tok", *m_clock, *m_random);
        QCOMPARE(client.socketUrl().toString(),
            "wss://calls.example:8443/socket.io/?EIO=4&transport=websocket");
        QCOMPARE(client.nsp(), "/plant");
    }

    // Building a client opens no connection and starts no timer; only open() starts them.
    void nothingHappensBeforeOpen()
    {
        makeClient();
        QTest::qWait(0);
        QCOMPARE(m_server->connections(), 0);
        QVERIFY(!m_clock->nextDue());
    }

    // Rows trace the delay as 1000 ms doubled per attempt and capped at 5000, then multiplied by
    // 0.5 plus the random value and capped again. Attempt 7 with 0.0 gives 5000 × 0.5 = 2500;
    // attempt 2 with 0.999999 gives 4000 × about 1.5 = 6000, held at 5000. Negative attempts act
    // as the first, huge ones stay at the cap, 7.0 acts like the top of the range and NaN like
    // 0.5.
    void reconnectDelay_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<double>("random");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("first, no spread") << 0 << 0.5 << 1000;
        QTest::newRow("second") << 1 << 0.5 << 2000;
        QTest::newRow("third") << 2 << 0.5 << 4000;
        QTest::newRow("capped") << 3 << 0.5 << 5000;
        QTest::newRow("far past the cap") << 1100 << 0.5 << 5000;
        QTest::newRow("largest attempt") << std::numeric_limits<int>::max() << 0.5 << 5000;
        QTest::newRow("lowest spread") << 0 << 0.0 << 500;
        QTest::newRow("lowest spread at cap") << 7 << 0.0 << 2500;
        QTest::newRow("highest spread") << 0 << 0.999999 << 1500;
        QTest::newRow("highest spread never passes the cap") << 2 << 0.999999 << 5000;
        QTest::newRow("negative attempt counts as first") << -3 << 0.5 << 1000;
        QTest::newRow("random out of range") << 0 << 7.0 << 1500;
        QTest::newRow("random not a number") << 1 << std::nan("") << 2000;
    }
    void reconnectDelay()
    {
        QFETCH(int, attempt);
        QFETCH(double, random);
        QFETCH(int, delayMs);
        QCOMPARE(kestrolan::reconnectDelay(attempt, random).count(), delayMs);
    }

    // With nobody listening each failed attempt schedules the next at 1000, 2000, 4000 ms, then
    // stays at 5000, logging nothing. One successful connect resets the delay for the next loss to
    // 1000.
    void backoffGrowsToItsCapAndResetsAfterAConnect()
    {
        m_server->stopListening();
        makeClient();
        m_socket.client->open();
        // Advancing by exactly the due delay fires the next attempt, which fails and schedules the
        // one after.
        for (const qint64 expected : { 1000, 2000, 4000, 5000, 5000 }) {
            QTRY_COMPARE(dueMs(), expected);
            m_clock->advance(std::chrono::milliseconds { expected });
        }
        QTRY_COMPARE(dueMs(), qint64 { 5000 });
        QVERIFY(m_socket.log.isEmpty());

        QVERIFY(m_server->listen());
        m_clock->advance(5000ms);
        QTRY_COMPARE(m_socket.log, QStringList { "connected" });
        m_server->drop();
        QTRY_COMPARE(m_socket.log, (QStringList { "connected", "disconnected" }));
        QCOMPARE(dueMs(), qint64 { 1000 });
    }

    // An unanswered namespace connect is given 20000 ms: at 19999 ms the single websocket is still
    // open, one more millisecond closes it and schedules a retry at the first delay. Nothing is
    // logged because the namespace never connected.
    void oneAttemptAtATimeWithinTheLimit()
    {
        // The server takes the websocket but never answers the namespace connect.
        m_server->namespaceReply = ScriptedSocketIoServer::Reply::silent;
        makeClient();
        m_socket.client->open();
        QTRY_COMPARE(m_server->received.size(), 1);
        m_clock->advance(19999ms);
        QTest::qWait(0);
        QCOMPARE(m_server->connections(), 1);
        QVERIFY(m_server->connectedNow());

        m_clock->advance(1ms);
        QTRY_VERIFY(!m_server->connectedNow());
        QCOMPARE(dueMs(), qint64 { 1000 });
        m_clock->advance(1000ms);
        QTRY_COMPARE(m_server->connections(), 2);
        QVERIFY(m_socket.log.isEmpty());
    }

    void pingsAreAnswered()
    {
        connectClient();
        m_server->send("2");
        // The first received packet is the connect; the second is the pong "3" answering the ping
        // "2".
        QTRY_COMPARE(m_server->received.size(), 2);
        QCOMPARE(m_server->received.last(), "3");
    }

    // With a 25000 ms interval and 20000 ms timeout the client allows 45000 ms after the last
    // ping. The ping at 30000 ms restarts that window; the event sent right after does not, so the
    // loss comes exactly 45000 ms after the ping.
    void deadPeerIsDetectedAndOnlyPingsKeepItAlive()
    {
        m_server->pingInterval = 25000;
        m_server->pingTimeout = 20000;
        connectClient();
        m_clock->advance(30000ms);
        m_server->send("2");
        QTRY_COMPARE(m_server->received.size(), 2);
        // Events do not count as signs of life.
        m_server->send("42[\"call.updated\"]");
        QTRY_COMPARE(m_socket.log.size(), 2);
        m_clock->advance(44999ms);
        QTest::qWait(0);
        QCOMPARE(m_socket.log, (QStringList { "connected", "event:call.updated" }));

        // The loss is logged as the clock passes the deadline, so this check needs no waiting.
        m_clock->advance(1ms);
        QCOMPARE(m_socket.log.last(), "disconnected");
        QTRY_VERIFY(!m_server->connectedNow());
        QCOMPARE(dueMs(), qint64 { 1000 });
    }

    // The retry after a drop opens a new websocket and sends the auth packet again on it.
    void reconnectsAfterADrop()
    {
        connectClient();
        m_server->drop();
        QTRY_COMPARE(m_socket.log, (QStringList { "connected", "disconnected" }));
        m_clock->advance(1000ms);
        QTRY_COMPARE(m_socket.log, (QStringList { "connected", "disconnected", "connected" }));
        QCOMPARE(m_server->connections(), 2);
        QCOMPARE(m_server->received.last(), "40{\"deviceToken\":\"tok\"}");
    }

    // An Engine.IO close frame "1" from the server is handled like a drop: disconnected, then a
    // retry in 1000 ms.
    void engineCloseIsALoss()
    {
        connectClient();
        m_server->send("1");
        QTRY_COMPARE(m_socket.log, (QStringList { "connected", "disconnected" }));
        QCOMPARE(dueMs(), qint64 { 1000 });
    }

    // A connect error or a server-side namespace disconnect ends the client for good: no retry is
    // scheduled and 60 s later the server has still seen one connection. A refused client never
    // logs "connected".
    void noRetryAfterTheServerEnds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("serverDisconnect");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("refused on /") << "" << true << "" << QStringList {};
        QTest::newRow("refused on namespace") << "/forklift" << true << "" << QStringList {};
        QTest::newRow("disconnected on /")
            << "" << false << "41" << QStringList { "connected", "disconnected" };
        QTest::newRow("disconnected on namespace") << "/forklift" << false << "41/forklift,"
                                                   << QStringList { "connected", "disconnected" };
    }
    void noRetryAfterTheServerEnds()
    {
        QFETCH(QString, path);
        QFETCH(bool, refuse);
        QFETCH(QString, serverDisconnect);
        QFETCH(QStringList, log);
        if (refuse)
            m_server->namespaceReply = ScriptedSocketIoServer::Reply::refuse;
        makeClient(path);
        m_socket.client->open();
        QTRY_COMPARE(m_server->received.size(), 1);
        if (!serverDisconnect.isEmpty()) {
            QTRY_COMPARE(m_socket.log, QStringList { "connected" });
            m_server->send(serverDisconnect);
        }
        QTRY_VERIFY(!m_server->connectedNow());
        QCOMPARE(m_socket.log, log);
        QVERIFY(!m_clock->nextDue());
        m_clock->advance(60000ms);
        QTest::qWait(0);
        QCOMPARE(m_server->connections(), 1);
    }

    // A client on /forklift ignores packets for other namespaces: the root connect does not mark
    // it connected, the /location connect error and disconnect do not end it, and the root event
    // is not emitted.
    void otherNamespacesAreNotOurs()
    {
        m_server->namespaceReply = ScriptedSocketIoServer::Reply::silent;
        makeClient("/forklift");
        m_socket.client->open();
        QTRY_COMPARE(m_server->received.size(), 1);
        m_server->send("40{\"sid\":\"x\"}");
        m_server->send("44/location,{\"message\":\"no\"}");
        m_server->send("40/forklift,{\"sid\":\"y\"}");
        m_server->send("42[\"call.updated\"]");
        m_server->send("41/location,");
        m_server->send("42/forklift,[\"call.offered\"]");
        QTRY_COMPARE(m_socket.log, (QStringList { "connected", "event:call.offered" }));
        QVERIFY(m_server->connectedNow());
    }

    // dispose() sends the namespace disconnect as its goodbye, closes the socket and leaves no
    // timer pending.
    void disposeSaysGoodbyeAndEmitsNothingMore_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("goodbye");
        QTest::newRow("root") << ""
                              << "41";
        QTest::newRow("namespace") << "/forklift"
                                   << "41/forklift,";
    }
    void disposeSaysGoodbyeAndEmitsNothingMore()
    {
        QFETCH(QString, path);
        QFETCH(QString, goodbye);
        connectClient(path);
        m_server->send("42[\"call.updated\"]");
        m_socket.client->dispose();
        QTRY_COMPARE(m_server->received.size(), 2);
        QCOMPARE(m_server->received.last(), goodbye);
        QTRY_VERIFY(!m_server->connectedNow());
        QVERIFY(!m_clock->nextDue());
        m_clock->advance(60000ms);
        QTest::qWait(0);
        // The event sent just before dispose() is never logged, and no reconnect follows.
        QCOMPARE(m_socket.log, QStringList { "connected" });
        QCOMPARE(m_server->connections(), 1);
    }

    // dispose() during the backoff wait drops the pending retry, so a server listening again sees
    // no connection.
    void disposeWhileWaitingStopsTheRetries()
    {
        m_server->stopListening();
        makeClient();
        m_socket.client->open();
        QTRY_COMPARE(dueMs(), qint64 { 1000 });
        m_socket.client->dispose();
        QVERIFY(!m_clock->nextDue());
        QVERIFY(m_server->listen());
        m_clock->advance(60000ms);
        QTest::qWait(0);
        QCOMPARE(m_server->connections(), 0);
    }

    // Malformed frames report an empty namespace and event name; others default to "/". A
    // handshake needs whole, non-negative times of at most a day; an event needs a JSON array
    // starting with a string name, an ack id before it being skipped; pongs, upgrades, noops, acks
    // and binary packets are ignored rather than rejected.
    void parseFrame_data()
    {
        using Type = socketio::Frame::Type;
        QTest::addColumn<QString>("text");
        QTest::addColumn<Type>("type");
        QTest::addColumn<QString>("nsp");
        QTest::addColumn<QString>("eventName");
        // Namespace defaults to the root and the event name to empty, so most rows give only text
        // and type.
        const auto row = [](const char* name, const QString& text, Type type,
                             const QString& nsp = "/", const QString& event = {}) {
            QTest::newRow(name) << text << type << nsp << event;
        };
        row("handshake", "0{\"sid\":\"a\",\"pingInterval\":25000,\"pingTimeout\":20000}",
            Type::open);
        row("empty", "", Type::malformed, "");
        row("unknown engine type", "9", Type::malformed, "");
        row("letters", "hello", Type::malformed, "");
        row("handshake without object", "0", Type::malformed, "");
        row("handshake without times", "0{\"sid\":\"a\"}", Type::malformed, "");
        row("handshake with text times", "0{\"pingInterval\":\"1\",\"pingTimeout\":2}",
            Type::malformed, "");
        row("handshake with negative time", "0{\"pingInterval\":-1,\"pingTimeout\":2}",
            Type::malformed, "");
        row("handshake with fraction", "0{\"pingInterval\":1.5,\"pingTimeout\":2}", Type::malformed,
            "");
        row("handshake with huge time", "0{\"pingInterval\":1e400,\"pingTimeout\":2}",
            Type::malformed, "");
        row("handshake beyond a day", "0{\"pingInterval\":99999999999,\"pingTimeout\":2}",
            Type::malformed, "");
        row("handshake cut off", "0{\"pingInterval\":1", Type::malformed, "");
        row("close", "1", Type::close);
        row("ping", "2", Type::ping);
        row("probe ping", "2probe", Type::ping);
        row("pong", "3", Type::ignored);
        row("upgrade", "5", Type::ignored);
        row("noop", "6", Type::ignored);
        row("empty message", "4", Type::malformed, "");
        row("unknown socket type", "49", Type::malformed, "");
        row("socket type letter", "4x", Type::malformed, "");
        row("connect", "40{\"sid\":\"n\"}", Type::connect);
        row("connect without payload", "40", Type::connect);
        row("connect to namespace", "40/forklift,{\"sid\":\"n\"}", Type::connect, "/forklift");
        row("connect with array", "40[]", Type::malformed, "");
        row("disconnect", "41", Type::disconnect);
        row("disconnect namespace", "41/forklift,", Type::disconnect, "/forklift");
        row("disconnect namespace without comma", "41/forklift", Type::disconnect, "/forklift");
        row("event", "42[\"call.updated\",{\"id\":\"c1\"}]", Type::event, "/", "call.updated");
        row("event in namespace", "42/forklift,[\"call.offered\"]", Type::event, "/forklift",
            "call.offered");
        row("event asking for an ack", "42/forklift,17[\"sync.required\"]", Type::event,
            "/forklift", "sync.required");
        row("event with unicode name", QStringLiteral("42[\"r\u00fcck\"]"), Type::event, "/",
            QStringLiteral("r\u00fcck"));
        row("event without payload", "42", Type::malformed, "");
        row("event with empty array", "42[]", Type::malformed, "");
        row("event with number name", "42[7]", Type::malformed, "");
        row("event with object", "42{\"a\":1}", Type::malformed, "");
        row("event cut off", "42[\"call.up", Type::malformed, "");
        row("event with trailing text", "42[\"a\"]x", Type::malformed, "");
        row("event only digits", "421234", Type::malformed, "");
        row("namespace only", "42/forklift", Type::malformed, "");
        // 200000 opening brackets must come out malformed rather than exhaust the parser.
        row("deep nesting", "42" + QString(200000, QLatin1Char('[')), Type::malformed, "");
        // A lone surrogate in the name becomes "?" instead of failing the frame, while a NUL byte
        // fails it.
        row("lone surrogate", QStringLiteral("42[\"") + QChar(0xd800) + QStringLiteral("\"]"),
            Type::event, "/", "?");
        row("nul byte", QStringLiteral("42[\"a\0b\"]"), Type::malformed, "");
        row("ack", "431[\"x\"]", Type::ignored);
        row("connect error", "44{\"message\":\"unauthorized\"}", Type::connectError);
        row("connect error in namespace", "44/forklift,{\"message\":\"x\"}", Type::connectError,
            "/forklift");
        row("binary event", "451-[\"x\",{\"_placeholder\":true,\"num\":0}]", Type::ignored);
        row("binary ack", "461-/forklift,3[{\"_placeholder\":true,\"num\":0}]", Type::ignored);
    }
    void parseFrame()
    {
        QFETCH(QString, text);
        QFETCH(socketio::Frame::Type, type);
        QFETCH(QString, nsp);
        QFETCH(QString, eventName);
        const socketio::Frame frame = socketio::parseFrame(text);
        QCOMPARE(frame.type, type);
        if (type != socketio::Frame::Type::malformed)
            QCOMPARE(frame.nsp, nsp);
        QCOMPARE(frame.eventName, eventName);
    }

    // Handshake times are read as the integers sent.
    void handshakeTimesAreRead()
    {
        const auto frame = socketio::parseFrame("0{\"pingInterval\":300,\"pingTimeout\":200}");
        QCOMPARE(frame.pingInterval, 300);
        QCOMPARE(frame.pingTimeout, 200);
    }

    // Junk frames, a handshake mid-session, a repeat connect, a binary frame and very deep nesting
    // neither close the connection nor add log entries; an event and a ping afterwards still work.
    void strangeFramesLeaveTheConnectionWorking()
    {
        connectClient();
        const QStringList frames = { "", "9", "4", "42", "42[]", "42[7]", "42{\"a\":1}", "42[\"x\"",
            "0", "0{\"pingInterval\":1,\"pingTimeout\":1}", "40", "44",
            "451-[\"call.updated\",{\"_placeholder\":true,\"num\":0}]",
            "42" + QString(100000, '[') };
        for (const QString& frame : frames)
            m_server->send(frame);
        m_server->sendBinary(QByteArray("\x04\x00\xff", 3));
        m_server->send("42[\"call.updated\"]");
        QTRY_COMPARE(m_socket.log, (QStringList { "connected", "event:call.updated" }));
        m_server->send("2");
        QTRY_COMPARE(m_server->received.last(), "3");
        QVERIFY(m_server->connectedNow());
    }

private:
    // Only builds the client; each slot decides when to open it.
    void makeClient(const QString& path = {}, const QString& token = "tok")
    {
        m_socket.make(QUrl(m_server->baseUrl(path)), token, *m_clock, *m_random);
    }

    // Builds, opens and waits until the helper reports the namespace connected, failing the slot
    // otherwise.
    void connectClient(const QString& path = {})
    {
        QVERIFY(m_socket.connect(QUrl(m_server->baseUrl(path)), "tok", *m_clock, *m_random));
    }

    // The clock's next due timer in milliseconds, or -1 when none is pending, so checks compare
    // plain numbers.
    qint64 dueMs() const
    {
        const auto due = m_clock->nextDue();
        return due ? due->count() : -1;
    }

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<FixedRandom> m_random;
    std::unique_ptr<ScriptedSocketIoServer> m_server;
    test::SocketIoClientLog m_socket;
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::SocketIoClientTest)
#include "socket_io_client_test.moc"
