#include "net/socket_io_client.h"
#include "platform/clock.h"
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
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine())
                lines << QString::fromUtf8(m_process.readLine()).trimmed();
        });
    }
    ~NodeServer() { stop(); }

    bool start()
    {
        lines.clear();
        m_process.setWorkingDirectory(QStringLiteral(KESTROLAN_INTEROP_DIR));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("node")),
            { QStringLiteral("server.js"), QString::number(m_port) });
        return QTest::qWaitFor(
            [this] { return lines.contains(QLatin1String("listening")); }, 15000);
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }
    // Waits until the server has carried the command out.
    bool command(const QString& line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        return QTest::qWaitFor([&] { return lines.contains(QLatin1String("done ") + line); }, 5000);
    }
    bool waitFor(const QString& line)
    {
        return QTest::qWaitFor([&] { return lines.contains(line); }, 10000);
    }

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
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            QFAIL("node is not on the PATH");
        if (!QFileInfo::exists(QStringLiteral(KESTROLAN_INTEROP_DIR "/node_modules/socket.io")))
            QFAIL("the socket.io server is missing: run `npm ci` in tests/interop");
    }

    void init()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        m_server = std::make_unique<NodeServer>(m_port);
        QVERIFY(m_server->start());
        m_clock = std::make_unique<ManualClock>();
        m_log.clear();
    }
    void cleanup()
    {
        m_client.reset();
        m_server.reset();
    }

    void connectsWithTheAuthObjectAndReceivesEvents_data()
    {
        QTest::addColumn<QString>("nsp");
        QTest::newRow("root") << "/";
        QTest::newRow("namespace") << "/forklift";
    }
    void connectsWithTheAuthObjectAndReceivesEvents()
    {
        QFETCH(QString, nsp);
        const QString other = nsp == "/" ? "/forklift" : "/";
        connectClient(nsp == "/" ? QString() : nsp);
        QVERIFY(m_server->lines.contains("connected " + nsp + " {\"deviceToken\":\"good\"}"));

        QVERIFY(m_server->command("emit " + other + " call.offered"));
        QVERIFY(m_server->command("emit " + nsp + " call.updated"));
        QVERIFY(m_server->command("emit " + nsp + " sync.required"));
        QTRY_COMPARE(
            m_log, (QStringList { "connected", "event:call.updated", "event:sync.required" }));
    }

    void serverDisconnectIsNotRetried()
    {
        connectClient();
        QVERIFY(m_server->command("kick /"));
        QTRY_COMPARE(m_log, (QStringList { "connected", "disconnected" }));
        QVERIFY(m_server->waitFor("disconnected / server namespace disconnect"));
        QVERIFY(!m_clock->nextDue());
        m_clock->advance(60s);
        QCOMPARE(m_server->lines.filter(QRegularExpression("^connected ")).size(), 1);
    }

    void middlewareRejectionIsNotRetried()
    {
        makeClient({}, "bad");
        m_client->open();
        QVERIFY(m_server->waitFor("rejected /"));
        // The attempt's own limit is the one timer left until the refusal arrives.
        QTRY_VERIFY(!m_clock->nextDue());
        m_clock->advance(60s);
        QVERIFY(m_server->command("emit / call.updated"));
        QCOMPARE(m_server->lines.count("rejected /"), 1);
        QVERIFY(m_log.isEmpty());
    }

    void reconnectsAfterTheServerRestarts()
    {
        connectClient("/forklift");
        m_server->stop();
        QTRY_COMPARE(m_log, (QStringList { "connected", "disconnected" }));

        m_server = std::make_unique<NodeServer>(m_port);
        QVERIFY(m_server->start());
        // Let the waits run out one by one until an attempt reaches the new server.
        QVERIFY(QTest::qWaitFor(
            [this] {
                if (m_log.size() == 3)
                    return true;
                if (const auto due = m_clock->nextDue(); due && *due < 20000ms)
                    m_clock->advance(*due);
                return false;
            },
            30000));
        QCOMPARE(m_log.last(), "connected");
        QVERIFY(m_server->waitFor("connected /forklift {\"deviceToken\":\"good\"}"));
        QVERIFY(m_server->command("emit /forklift call.withdrawn"));
        QTRY_COMPARE(m_log.last(), "event:call.withdrawn");
    }

private:
    void makeClient(const QString& path = {}, const QString& token = "good")
    {
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path);
        m_client = std::make_unique<SocketIoClient>(base, token, *m_clock, m_random);
        connect(m_client.get(), &SocketIoClient::connected, this, [this] { m_log << "connected"; });
        connect(m_client.get(), &SocketIoClient::disconnected, this,
            [this] { m_log << "disconnected"; });
        connect(m_client.get(), &SocketIoClient::eventReceived, this,
            [this](const QString& name) { m_log << "event:" + name; });
    }

    void connectClient(const QString& path = {})
    {
        makeClient(path);
        m_client->open();
        QTRY_COMPARE_WITH_TIMEOUT(m_log, QStringList { "connected" }, 10000);
    }

    quint16 m_port = 0;
    std::unique_ptr<NodeServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    FixedRandom m_random { { 0.5 } };
    std::unique_ptr<SocketIoClient> m_client;
    QStringList m_log;
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::SocketIoInteropTest)
#include "socket_io_interop_test.moc"
