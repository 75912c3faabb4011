/*
 * Tests that DiagnosticsSource turns a DeviceSession, the ServerConfig and the fake API's signals
 * into a snapshot of what the device knows, and into log lines that start with "Device: ". The
 * fixture restores a forklift "Truck 7" from a stored token and gives the session a SwitchedWork,
 * whose connected flag the test flips by hand. A message handler, installed only around the part
 * under test, copies each "Device: " line into a shared list that tests clear first and count
 * afterwards. Snapshots are read after each change, so the order of emitted signals and clock
 * moves sets the expected times.
 */
#include "api/realtime.h"
#include "errors/errors.h"
#include "platform/clock.h"
#include "platform/key_store.h"
#include "platform/preferences.h"
#include "server/server_config.h"
#include "session/device_session.h"
#include "session/device_work.h"
#include "session/diagnostics_source.h"
#include "support/fake_api.h"
#include "support/records.h"
#include "test_runner.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// A work whose channel the test switches on and off.
class SwitchedWork : public DeviceWork {
public:
    // Each override is empty: the work starts nothing and holds no channel, so only setConnected
    // changes what the source sees.
    void start() override { }
    void resumed() override { }
    void dispose() override { }
    void replaceChannel(std::unique_ptr<Realtime>) override { }
    bool connected() const override { return m_connected; }
    // Emits changed even when the value is the same. The first test uses this to show that a
    // repeated up leaves the channel time alone.
    void setConnected(bool connected)
    {
        m_connected = connected;
        Q_EMIT changed();
    }

private:
    bool m_connected = false;
};

// Kept global because capture is a plain function that the message handler calls with no context.
// The mutex guards the list, since Qt may deliver messages from any thread.
std::mutex printedMutex;
QStringList devices;

void capture(QtMsgType, const QMessageLogContext&, const QString& text)
{
    const std::lock_guard lock(printedMutex);
    // Only device lines are kept; other output is dropped while capture is installed.
    if (text.startsWith(QLatin1String("Device: ")))
        devices.append(text);
}

// The session on a manual clock with a fake API and a switched work; no widget.
struct Fixture {
    QTemporaryDir installDir;
    MemoryKeyStore keyStore;
    MemoryPreferences preferences;
    ServerConfig serverConfig { preferences, installDir.path() };
    ManualClock clock;
    FixedRandom random { { 0.5 } };
    FakeApi* api = new FakeApi;
    QPointer<SwitchedWork> work;
    std::unique_ptr<DeviceSession> session;
    std::unique_ptr<DiagnosticsSource> source;

    explicit Fixture(std::optional<QString> token)
    {
        if (token)
            keyStore.values.insert(QStringLiteral("device_token"), *token);
        // Every record read returns forklift "Truck 7" with id d7, unless a test replaces the
        // replies.
        api->meReplies = { [] {
            return deviceOf(DeviceKind::forklift, QStringLiteral("Truck 7"))
                .with(&DeviceMe::deviceId, QStringLiteral("d7"));
        } };
        // The channel factory makes no channel, and the work factory makes a SwitchedWork, which
        // ignores replaceChannel.
        session = std::make_unique<DeviceSession>(SessionServices {
            std::unique_ptr<ApiClient>(api),
            keyStore,
            preferences,
            serverConfig,
            clock,
            random,
            [](const QString&, const QString&) { return std::unique_ptr<Realtime>(); },
            [this](const WorkContext&) {
                auto made = std::make_unique<SwitchedWork>();
                // Kept guarded so a test sees when the session deletes the work.
                work = made.get();
                return made;
            },
        });
        // Built after the session, which it reads.
        source = std::make_unique<DiagnosticsSource>(*session, serverConfig, nullptr, clock);
    }

    void restore()
    {
        // Same steps as the other fixture's restore, with the event rounds written out.
        QCoro::Task<> restoring = session->_restore();
        clock.advance(1500ms);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

class DiagnosticsSourceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheApiAndTheChannel()
    {
        Fixture f(QStringLiteral("tok"));
        f.restore();
        QVERIFY(f.work);
        DiagnosticsSnapshot now = f.source->snapshot();
        QCOMPARE(now.kind, std::optional(DeviceKind::forklift));
        QCOMPARE(now.deviceName, std::optional(QStringLiteral("Truck 7")));
        QCOMPARE(now.deviceId, std::optional(QStringLiteral("d7")));
        QCOMPARE(now.server, f.api->baseUrl());
        // Before any answer or failure signal the API state is unknown rather than false.
        QCOMPARE(now.apiAnswers, std::nullopt);
        QVERIFY(!now.channelUp);
        QCOMPARE(now.channelSince, std::nullopt);

        // Worked times: answered at T, then 5 s later unanswered and a list read. The latest
        // signal makes apiAnswers false, lastAnswer stays at T and lastList becomes T + 5 s.
        const Clock::TimePoint answered = f.clock.now();
        Q_EMIT f.api->answered();
        f.clock.advance(5s);
        Q_EMIT f.api->unanswered();
        Q_EMIT f.api->listRead();
        now = f.source->snapshot();
        QCOMPARE(now.apiAnswers, std::optional(false));
        QCOMPARE(now.lastAnswer, std::optional(answered));
        QCOMPARE(now.lastList, std::optional(answered + 5s));

        // The channel goes up at U and stays up for 30 s.
        const Clock::TimePoint up = f.clock.now();
        f.work->setConnected(true);
        f.clock.advance(30s);
        // A change of the data alone leaves the channel's time as it was.
        f.work->setConnected(true);
        QCOMPARE(f.source->snapshot().channelSince, std::optional(up));
        QVERIFY(f.source->snapshot().channelUp);
        // Going down moves channelSince to the moment of the down edge, U + 30 s, so the time
        // marks the last switch between up and down, either way.
        f.work->setConnected(false);
        now = f.source->snapshot();
        QVERIFY(!now.channelUp);
        QCOMPARE(now.channelSince, std::optional(up + 30s));
    }

    void tellsWhereTheAddressCameFrom_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<ServerConfig::Source>("source");
        QTest::addColumn<QString>("logged");
        // A saved preference beats server.txt, and the log line ends in its source tag.
        QTest::newRow("saved over server.txt")
            << true << true << ServerConfig::Source::saved << "(saved)";
        QTest::newRow("server.txt") << false << true << ServerConfig::Source::installed
                                    << "https://plant.example (server.txt)";
        // With neither a preference nor a file, the source is the built-in default.
        QTest::newRow("neither") << false << false << ServerConfig::Source::builtIn
                                 << "(built-in default)";
    }

    void tellsWhereTheAddressCameFrom()
    {
        QFETCH(bool, saved);
        QFETCH(bool, installed);
        QFETCH(ServerConfig::Source, source);
        QFETCH(QString, logged);
        // No token, so the device stays unpaired and the log says so.
        Fixture f(std::nullopt);
        if (saved)
            f.preferences.setText(
                QStringLiteral("server_url"), QStringLiteral("https://saved.example"));
        if (installed) {
            // Written into the install directory that ServerConfig was given.
            QFile file(QDir(f.installDir.path()).filePath(QStringLiteral("server.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("plant.example\n");
        }
        devices.clear();
        // The framework's own handler is kept and put back once the captured part ends.
        const QtMessageHandler framework = qInstallMessageHandler(&capture);
        f.restore();
        // Told once, however often the session changes.
        Q_EMIT f.session->changed();
        qInstallMessageHandler(framework);
        QCOMPARE(f.source->snapshot().serverSource, source);
        QCOMPARE(f.source->snapshot().kind, std::nullopt);
        // One line in all, despite the restore and the extra changed signal.
        QCOMPARE(devices.size(), 1);
        QVERIFY2(devices[0].startsWith(QLatin1String("Device: not paired; server ")),
            qPrintable(devices[0]));
        QVERIFY2(devices[0].endsWith(logged), qPrintable(devices[0]));
    }

    // The server is down at start: the address is in the log long before the device is known.
    void anUnansweredRestoreLogsTheServerAtOnce()
    {
        Fixture f(QStringLiteral("tok"));
        // Every record read fails as if the server could not be reached.
        f.api->meReplies = { []() -> DeviceMe { throw ConnectionError(QStringLiteral("down")); } };
        devices.clear();
        const QtMessageHandler framework = qInstallMessageHandler(&capture);
        f.restore();
        qInstallMessageHandler(framework);
        // The session is still loading, since no record was read.
        QVERIFY(f.session->loading());
        QCOMPARE(devices.size(), 1);
        // Without a saved address or server.txt, the built-in default is logged with the API's
        // base address.
        QCOMPARE(devices[0],
            QStringLiteral("Device: not known yet; server %1 (built-in default)")
                .arg(f.api->baseUrl()));
    }

    void logsThePairedDeviceAgainWhenItChanges()
    {
        Fixture f(QStringLiteral("tok"));
        devices.clear();
        const QtMessageHandler framework = qInstallMessageHandler(&capture);
        f.restore();
        // After the forklift is restored, the next read returns a board.
        f.api->meReplies
            = { [] { return deviceOf(DeviceKind::board, QStringLiteral("Hall board")); } };
        QCoro::Task<> rereading = f.session->_refreshMe();
        // Events only; the clock does not move for the re-read.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        qInstallMessageHandler(framework);
        // One line per device: the forklift at restore, the board after the change.
        QCOMPARE(devices.size(), 2);
        QVERIFY2(
            devices[0].startsWith(QLatin1String("Device: forklift \"Truck 7\" (id d7); server ")),
            qPrintable(devices[0]));
        QVERIFY2(devices[1].startsWith(QLatin1String("Device: board \"Hall board\"")),
            qPrintable(devices[1]));
    }
};

KESTROLAN_TEST_GUILESS_MAIN(DiagnosticsSourceTest)
#include "diagnostics_source_test.moc"
