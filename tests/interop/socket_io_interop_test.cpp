/*
 * Runs the socket.io client against a real socket.io server, started for each test in a node
 * process on a free local port. NodeServer stores every line the script prints in `lines`. Tests
 * send it commands on stdin and wait for the matching "done" echo, so each server action has
 * finished before the client's log is checked. The client's timers run on a ManualClock and its
 * random source is fixed, so a retry can only happen when a test advances the clock. init picks
 * the port and starts the server and a fresh clock; cleanup drops the client before the server.
 */
#include "net/socket_io_client.h"
#include "platform/clock.h"
#include "support/socket_io_client_log.h"
#include "test_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace kestrolan {

// The official server in a node process, driven through its stdin and stdout.
class NodeServer {
public:
    explicit NodeServer(quint16 port)
        : m_port(port)
    {
        // Only whole lines are taken, so a line that arrives over two reads is appended once,
        // complete. Trimming removes the newline, so tests can compare exact text.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine())
                lines << QString::fromUtf8(m_process.readLine()).trimmed();
        });
    }
    // Killing the process on destruction keeps a failed test from leaving a server running on the
    // port.
    ~NodeServer() { stop(); }

    bool start()
    {
        // Clearing first means a "listening" line from an earlier run of this object cannot
        // satisfy the wait below.
        lines.clear();
        // server.js and its node_modules are expected in this directory; initTestCase checks that
        // the socket.io package is there.
        m_process.setWorkingDirectory(QStringLiteral(KESTROLAN_INTEROP_DIR));
        // The server's stderr goes straight to the test's stderr and never into `lines`, so only
        // stdout lines are matched.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The port is the script's first argument, after the script name.
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("node")),
            { QStringLiteral("server.js"), QString::number(m_port) });
        // Returns false if no "listening" line arrives within 15 s, for example when node cannot
        // start.
        return QTest::qWaitFor(
            [this] { return lines.contains(QLatin1String("listening")); }, 15000);
    }
    void stop()
    {
        // A second call, such as stop followed by the destructor, does nothing.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // kill does not wait for the script to shut down its sockets. waitForFinished then blocks
        // until Qt sees the process has ended, before a new server is started.
        m_process.kill();
        m_process.waitForFinished();
    }
    // Waits until the server has carried the command out.
    bool command(const QString& line)
    {
        // The server answers with "done " followed by the same text. The wait returns false after
        // 5 s without that echo.
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        return QTest::qWaitFor([&] { return lines.contains(QLatin1String("done ") + line); }, 5000);
    }
    bool waitFor(const QString& line)
    {
        // Matches a line received at any time in this run, including before the call, and returns
        // false after 10 s.
        return QTest::qWaitFor([&] { return lines.contains(line); }, 10000);
    }

    // Every stdout line of the current run, in order. Tests read it directly to see what the
    // server observed, for example "connected / {...}" with the auth object it received.
    QStringList lines;

private:
    QProcess m_process;
    quint16 m_port;
};

class SocketIoInteropTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QFAIL in initTestCase stops the whole class, so no test runs without node or the
        // installed socket.io package.
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            QFAIL("node is not on the PATH");
        if (!QFileInfo::exists(QStringLiteral(KESTROLAN_INTEROP_DIR "/node_modules/socket.io")))
            QFAIL("the socket.io server is missing: run `npm ci` in tests/interop");
    }

    void init()
    {
        // Listening without a port lets the system pick a free one. The probe is closed again so
        // the node server can bind that number.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        m_server = std::make_unique<NodeServer>(m_port);
        // A server that never reports "listening" fails the test before any client is made.
        QVERIFY(m_server->start());
        // A fresh clock for each test, so no timer left by the previous test's client is pending.
        m_clock = std::make_unique<ManualClock>();
        // m_socket lives as long as the test object, so its log is emptied here rather than
        // rebuilt.
        m_socket.log.clear();
    }
    void cleanup()
    {
        // The client is dropped while its server is still running; the server goes after it.
        m_socket.client.reset();
        m_server.reset();
    }

    void connectsWithTheAuthObjectAndReceivesEvents_data()
    {
        // One row for the root namespace and one for a named namespace.
        QTest::addColumn<QString>("nsp");
        QTest::newRow("root") << "/";
        QTest::newRow("namespace") << "/forklift";
    }
    void connectsWithTheAuthObjectAndReceivesEvents()
    {
        QFETCH(QString, nsp);
        // Events emitted on the other namespace must not reach this client.
        const QString other = nsp == "/" ? "/forklift" : "/";
        // For root the address gets no path, so the URL is only host and port; "/forklift" is
        // appended to name that namespace.
        connectClient(nsp == "/" ? QString() : nsp);
        // The server logs "connected <namespace> <auth JSON>", which shows the client sent the
        // token as deviceToken in its auth object.
        QVERIFY(m_server->lines.contains("connected " + nsp + " {\"deviceToken\":\"good\"}"));

        QVERIFY(m_server->command("emit " + other + " call.offered"));
        QVERIFY(m_server->command("emit " + nsp + " call.updated"));
        QVERIFY(m_server->command("emit " + nsp + " sync.required"));
        // The event on the other namespace was emitted first, yet the log holds only the two
        // events of the client's own namespace, in the order they were sent.
        QTRY_COMPARE(m_socket.log,
            (QStringList { "connected", "event:call.updated", "event:sync.required" }));
    }

    void serverDisconnectIsNotRetried()
    {
        connectClient();
        // "kick /" makes the server disconnect the client from the root namespace.
        QVERIFY(m_server->command("kick /"));
        QTRY_COMPARE(m_socket.log, (QStringList { "connected", "disconnected" }));
        QVERIFY(m_server->waitFor("disconnected / server namespace disconnect"));
        // An empty nextDue means no timer is pending on the manual clock, so no reconnection is
        // scheduled.
        QVERIFY(!m_clock->nextDue());
        m_clock->advance(60s);
        // Advancing a minute would have fired any reconnection timer; the server still saw exactly
        // one connection.
        QCOMPARE(m_server->lines.filter(QRegularExpression("^connected ")).size(), 1);
    }

    void middlewareRejectionIsNotRetried()
    {
        // The token "bad" is refused by the server. makeClient only builds the client and open
        // starts the attempt.
        makeClient({}, "bad");
        m_socket.client->open();
        QVERIFY(m_server->waitFor("rejected /"));
        // The attempt's own limit is the one timer left until the refusal arrives.
        QTRY_VERIFY(!m_clock->nextDue());
        m_clock->advance(60s);
        // This round trip confirms the server still answers, and that an event emitted now does
        // not appear in the client's log.
        QVERIFY(m_server->command("emit / call.updated"));
        // Exactly one rejection: no second attempt was made after the clock moved 60 s.
        QCOMPARE(m_server->lines.count("rejected /"), 1);
        QVERIFY(m_socket.log.isEmpty());
    }

    void reconnectsAfterTheServerRestarts()
    {
        connectClient("/forklift");
        m_server->stop();
        // With the node process killed, the client sees the connection drop and logs
        // "disconnected".
        QTRY_COMPARE(m_socket.log, (QStringList { "connected", "disconnected" }));

        // The new server uses the same port because the client keeps the address it was given.
        m_server = std::make_unique<NodeServer>(m_port);
        QVERIFY(m_server->start());
        // Let the waits run out one by one until an attempt reaches the new server.
        QVERIFY(QTest::qWaitFor(
            [this] {
                // Three entries: connected, disconnected, then connected again to the new server.
                if (m_socket.log.size() == 3)
                    return true;
                // Only pending waits shorter than 20 s are advanced; a longer due time is left
                // alone while real time passes.
                if (const auto due = m_clock->nextDue(); due && *due < 20000ms)
                    m_clock->advance(*due);
                return false;
            },
            30000));
        QCOMPARE(m_socket.log.last(), "connected");
        // After reconnecting, the client repeats the handshake with the same token on its
        // namespace.
        QVERIFY(m_server->waitFor("connected /forklift {\"deviceToken\":\"good\"}"));
        QVERIFY(m_server->command("emit /forklift call.withdrawn"));
        QTRY_COMPARE(m_socket.log.last(), "event:call.withdrawn");
    }

private:
    // Builds the client without connecting; the middleware test opens it itself.
    void makeClient(const QString& path = {}, const QString& token = "good")
    {
        m_socket.make(address(path), token, *m_clock, m_random);
    }

    void connectClient(const QString& path = {})
    {
        // Connects and waits up to 10 s, failing the test if no connection is made.
        QVERIFY(m_socket.connect(address(path), "good", *m_clock, m_random, 10000));
    }

    QUrl address(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path);
    }

    quint16 m_port = 0;
    std::unique_ptr<NodeServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    // A random source built from the single value 0.5, so every run of the client draws the same
    // values.
    FixedRandom m_random { { 0.5 } };
    // Holds the client under test (client) and the lines it reported (log), such as "connected" or
    // "event:<name>".
    test::SocketIoClientLog m_socket;
};

} // namespace kestrolan

// Registers the class under its file name, socket_io_interop_test, with a QCoreApplication and no
// GUI.
KESTROLAN_TEST_GUILESS_MAIN(kestrolan::SocketIoInteropTest)
#include "socket_io_interop_test.moc"
