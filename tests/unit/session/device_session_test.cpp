/*
 * Tests that DeviceSession, restored from a stored token, reads the device record and opens the
 * work that the kind table gives that kind. It also covers how the session reacts when the record
 * or the channel is refused. Every test builds a Fixture, scripts the fake API's record replies,
 * then calls restore before it looks at the session. The fixture's channel factory keeps a guarded
 * pointer to each Realtime it makes, so tests can count the channels made and see old ones
 * deleted. Time moves only through advance, which also delivers the queued events.
 */
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "device_kinds.h"
#include "errors/errors.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/key_store.h"
#include "platform/preferences.h"
#include "server/server_config.h"
#include "session/device_session.h"
#include "session/device_work.h"
#include "support/fake_api.h"
#include "support/records.h"
#include "test_runner.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(kestrolan::DeviceMe)

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// Every test device has the same name and id, so the data rows differ in kind alone.
DeviceMe device(DeviceKind kind)
{
    return test::deviceOf(kind, QStringLiteral("Line 3"))
        .with(&DeviceMe::deviceId, QStringLiteral("d1"));
}

// The session alone, on a manual clock, with the work that the kind table makes: the calls for
// a location or forklift, the snapshot for a board. No widget is made.
struct Fixture {
    QTemporaryDir installDir;
    MemoryKeyStore keyStore;
    MemoryPreferences preferences;
    ServerConfig serverConfig { preferences, installDir.path() };
    ManualClock clock;
    FixedRandom random { { 0.5 } };
    struct : Alert {
        void play() override { }
    } alert;
    // Ownership passes to the session through the unique_ptr built in the constructor. The raw
    // pointer stays here so tests can script record replies and read request counts.
    FakeApi* api = new FakeApi;
    // Guarded pointers: a channel the session has deleted reads as null here, which the channel
    // replacement test checks on the first entry.
    std::vector<QPointer<Realtime>> channels;
    std::unique_ptr<DeviceSession> session;

    explicit Fixture(std::optional<QString> token)
    {
        // Stored before the session is built so that restore finds it; with no token the key store
        // stays empty.
        if (token)
            keyStore.values.insert(QStringLiteral("device_token"), *token);
        session = std::make_unique<DeviceSession>(SessionServices {
            std::unique_ptr<ApiClient>(api),
            keyStore,
            preferences,
            serverConfig,
            clock,
            random,
            [this](const QString&, const QString& token) {
                // A real Realtime on the fixture's clock and random draw, carrying the token the
                // session hands over.
                auto channel = std::make_unique<Realtime>(
                    QStringLiteral("http://127.0.0.1:9"), token, clock, random);
                // Recorded before ownership goes back to the session.
                channels.push_back(channel.get());
                return channel;
            },
            [this](const WorkContext& context) {
                // The alert's play does nothing, so a work that sounds an alert stays silent.
                return deviceKind(context.me.kind).makeWork(context, alert);
            },
        });
    }

    void advance(std::chrono::milliseconds duration)
    {
        clock.advance(duration);
        // Several rounds of event processing let whatever the clock move queued run before the
        // test looks.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    void restore()
    {
        // Held in a named local while the clock moves 1500 ms, so the restore runs under advance.
        QCoro::Task<> restoring = session->_restore();
        advance(1500ms);
    }
};

} // namespace

class DeviceSessionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStoredTokenOpensTheWorkOfTheKind_data()
    {
        QTest::addColumn<DeviceMe>("me");
        QTest::addColumn<bool>("calls");
        QTest::addColumn<QString>("firstFetch");
        QTest::newRow("location") << device(DeviceKind::location) << true << "activeCalls";
        QTest::newRow("forklift") << device(DeviceKind::forklift) << true << "activeCalls";
        QTest::newRow("board") << device(DeviceKind::board) << false << "board";
    }

    void aStoredTokenOpensTheWorkOfTheKind()
    {
        QFETCH(DeviceMe, me);
        QFETCH(bool, calls);
        QFETCH(QString, firstFetch);
        Fixture f(QStringLiteral("tok"));
        QSignalSpy changed(f.session.get(), &DeviceSession::changed);
        // Every record read answers with this row's device.
        f.api->meReplies = { [me] { return me; } };
        f.restore();

        QVERIFY(!f.session->loading());
        QVERIFY(f.session->work());
        QCOMPARE(f.session->me()->kind, me.kind);
        // Only the location and forklift rows expect a calls controller; the board row expects
        // none.
        QCOMPARE(bool(f.session->callsController()), calls);
        QCOMPARE(f.api->count(firstFetch), 1);
        // Each kind runs one channel: the board's own, or the calls'.
        QCOMPARE(f.channels.size(), std::size_t(1));
        QVERIFY(!changed.isEmpty());
    }

    void withoutATokenNoSessionOpens()
    {
        Fixture f(std::nullopt);
        f.restore();
        QVERIFY(!f.session->loading());
        QVERIFY(!f.session->work());
        QVERIFY(!f.session->me());
        QCOMPARE(f.api->count("me"), 0);
        // Resuming an unpaired device asks the server nothing.
        f.session->resumed();
        QCOMPARE(f.api->requests.size(), 0);
    }

    void aRefusalOfTheRecordEndsTheWorkAndForgetsTheToken()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { [] { return device(DeviceKind::location); } };
        f.restore();
        QPointer<DeviceWork> work = f.session->work();
        QVERIFY(work);

        // The next record read fails with status 401 and the UNAUTHORIZED code.
        f.api->meReplies
            = { []() -> DeviceMe { throw ApiException(401, QStringLiteral("UNAUTHORIZED"), {}); } };
        // Re-reads the record directly instead of waiting for a timer.
        QCoro::Task<> rereading = f.session->_refreshMe();
        f.advance(0ms);
        // Polled, since ending the work can take more event rounds than advance gives.
        QTRY_VERIFY(!f.session->work());
        QVERIFY(!f.session->me());
        QVERIFY(!f.api->token());
        QVERIFY(!f.keyStore.values.contains(QStringLiteral("device_token")));
        // The old work object is deleted, not only let go by the session.
        QTRY_VERIFY(!work);
    }

    void aRefusedChannelIsReplacedAfterTheRecordWasReadAgain()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { [] { return device(DeviceKind::forklift); } };
        f.restore();
        const int reads = f.api->count("me");
        // Stands in for the server refusing the work's channel.
        Q_EMIT f.session->work()->channelRefused();
        f.advance(0ms);
        // The refusal first makes the session read the record once more, while the channel count
        // stays at one until the delay runs out.
        QTRY_COMPARE(f.api->count("me"), reads + 1);
        QCOMPARE(f.channels.size(), std::size_t(1));
        // 5 s, spread by the fixed random draw to exactly 5 s.
        f.advance(4999ms);
        QCOMPARE(f.channels.size(), std::size_t(1));
        // With 4999 ms gone nothing has changed; the last millisecond reaches the 5 s mark and the
        // second channel is made.
        f.advance(1ms);
        QCOMPARE(f.channels.size(), std::size_t(2));
        // The refused channel has been deleted by now.
        QVERIFY(!f.channels.front());
    }
};

KESTROLAN_TEST_GUILESS_MAIN(DeviceSessionTest)
#include "device_session_test.moc"
