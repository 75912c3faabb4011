/*
 * Drives Realtime against a scripted Socket.IO server, with a manual clock and a fixed random
 * source, and logs every connected and changes signal into m_log. init builds a new clock and
 * server for each test, and cleanup destroys the channel before the server. The tests check that
 * signals arrive queued and in order, that reconnect attempts follow the clock, and which event
 * names are forwarded. They also check that the namespace comes from the base address and that
 * dispose stops all later signals and traffic.
 */
#include "api/realtime.h"
#include "net/socket_io_client.h"
#include "platform/clock.h"
#include "support/socket_io_test_server.h"
#include "test_runner.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace kestrolan {

using test::ScriptedSocketIoServer;

class RealtimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_server = std::make_unique<ScriptedSocketIoServer>();
        m_log.clear();
    }
    // Realtime is reset before the server it talks to. m_clock is replaced only by the next init,
    // so it outlives both.
    void cleanup()
    {
        m_realtime.reset();
        m_server.reset();
    }

    // With the server down, signals are faked straight from the inner SocketIoClient. The empty
    // log right after the emits shows that Realtime re-emits them later through the event loop.
    // All four then arrive in order, with changes:connect following connected:true.
    void deliveredQueuedAndInOrder()
    {
        m_server->stopListening();
        makeChannel();
        m_realtime->connect();
        auto* socket = m_realtime->findChild<SocketIoClient*>();
        QVERIFY(socket);
        Q_EMIT socket->connected();
        Q_EMIT socket->eventReceived("call.updated");
        Q_EMIT socket->disconnected();
        QVERIFY(m_log.isEmpty());
        QTRY_COMPARE(m_log,
            (QStringList {
                "connected:true", "changes:connect", "changes:call.updated", "connected:false" }));
    }

    // While the server is down, each retry is scheduled on the manual clock within 5000 ms, and
    // advancing by exactly that delay fires it. After three failed retries the server starts
    // listening, and the next advance connects.
    void serverDownAtFirstThenUp()
    {
        m_server->stopListening();
        makeChannel();
        m_realtime->connect();
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY(m_clock->nextDue() && *m_clock->nextDue() <= 5000ms);
            m_clock->advance(*m_clock->nextDue());
        }
        QTRY_VERIFY(m_clock->nextDue() && *m_clock->nextDue() <= 5000ms);
        QVERIFY(m_log.isEmpty());
        QVERIFY(m_server->listen());
        m_clock->advance(*m_clock->nextDue());
        QTRY_COMPARE(m_log, (QStringList { "connected:true", "changes:connect" }));
    }

    // After the drop, connected:false becomes the third entry. Advancing 5000 ms is enough for the
    // reconnect, which logs connected:true and changes:connect again.
    void dropAndReturn()
    {
        connectChannel();
        m_server->drop();
        QTRY_COMPARE(m_log.size(), 3);
        QCOMPARE(m_log.last(), "connected:false");
        m_clock->advance(5000ms);
        QTRY_COMPARE(m_log,
            (QStringList { "connected:true", "changes:connect", "connected:false", "connected:true",
                "changes:connect" }));
    }

    // Only call.updated, call.offered, call.withdrawn and sync.required are forwarded, once per
    // arrival and in order. call.created, a server-sent "connect" and the upper-case name are
    // dropped.
    void onlyTheFourEventsInOrder()
    {
        connectChannel();
        for (const char* name : { "call.updated", "call.updated", "call.created", "call.offered",
                 "connect", "call.withdrawn", "sync.required", "CALL.UPDATED" })
            m_server->send(QStringLiteral("42[\"%1\",{\"id\":\"c1\"}]").arg(QLatin1String(name)));
        QTRY_COMPARE(m_log,
            (QStringList { "connected:true", "changes:connect", "changes:call.updated",
                "changes:call.updated", "changes:call.offered", "changes:call.withdrawn",
                "changes:sync.required" }));
    }

    // The path on the base address becomes the Socket.IO namespace. The first packet sent carries
    // it together with the device token, and events sent in that namespace are forwarded.
    void namespaceFromTheBaseAddress()
    {
        makeChannel("/forklift");
        m_realtime->connect();
        QTRY_COMPARE(m_log, (QStringList { "connected:true", "changes:connect" }));
        QCOMPARE(m_server->received.value(0), "40/forklift,{\"deviceToken\":\"tok\"}");
        m_server->send("42/forklift,[\"call.updated\"]");
        QTRY_COMPARE(m_log.last(), "changes:call.updated");
    }

    // An event already queued when dispose is called must never be delivered. Later events, a drop
    // and a long clock advance bring neither signals nor a second connection.
    void nothingAfterDispose()
    {
        connectChannel();
        // Already on its way to the listeners when the channel goes.
        Q_EMIT m_realtime->findChild<SocketIoClient*>()->eventReceived("call.updated");
        m_realtime->dispose();
        QTRY_COMPARE(m_server->received.last(), "41");
        m_server->send("42[\"sync.required\"]");
        m_server->drop();
        m_clock->advance(60000ms);
        // qWait(0) runs pending queued deliveries, so any stray signal would reach m_log before
        // the check.
        QTest::qWait(0);
        QCOMPARE(m_log, (QStringList { "connected:true", "changes:connect" }));
        QCOMPARE(m_server->connections(), 1);
    }

    // Disposing inside the connected handler must drop the changes:connect already queued behind
    // it. The later qWait(0) gives that entry a chance to leak before the log is checked again.
    void disposeFromAListenerDropsWhatIsQueued()
    {
        makeChannel();
        connect(m_realtime.get(), &Realtime::connected, this, [this] { m_realtime->dispose(); });
        m_realtime->connect();
        QTRY_COMPARE(m_log, QStringList { "connected:true" });
        QTest::qWait(0);
        QCOMPARE(m_log, QStringList { "connected:true" });
        QTRY_COMPARE(m_server->received.last(), "41");
    }

    // Disposing before connect makes the later connect do nothing: no connection is opened and
    // nothing is logged.
    void neverConnectedChannelIsSimplyDisposed()
    {
        makeChannel();
        m_realtime->dispose();
        m_realtime->connect();
        QTest::qWait(0);
        QCOMPARE(m_server->connections(), 0);
        QVERIFY(m_log.isEmpty());
    }

private:
    // path is appended to the server's base address. Both signals are recorded in m_log with a
    // prefix that names the signal.
    void makeChannel(const QString& path = {})
    {
        m_realtime = std::make_unique<Realtime>(m_server->baseUrl(path), "tok", *m_clock, m_random);
        connect(m_realtime.get(), &Realtime::changes, this,
            [this](const QString& name) { m_log << "changes:" + name; });
        connect(m_realtime.get(), &Realtime::connected, this,
            [this](bool up) { m_log << (up ? "connected:true" : "connected:false"); });
    }

    // Serves the tests that must start connected, and waits until the first two entries are
    // logged.
    void connectChannel()
    {
        makeChannel();
        m_realtime->connect();
        QTRY_COMPARE(m_log, (QStringList { "connected:true", "changes:connect" }));
    }

    std::unique_ptr<ManualClock> m_clock;
    // Every test gets the same fixed value, so whatever Realtime derives from it repeats from run
    // to run.
    FixedRandom m_random { { 0.5 } };
    std::unique_ptr<ScriptedSocketIoServer> m_server;
    std::unique_ptr<Realtime> m_realtime;
    QStringList m_log;
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::RealtimeTest)
#include "realtime_test.moc"
