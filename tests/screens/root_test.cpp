/*
 * Tests Root, the top-level widget that carries the device from splash through pairing, settings
 * and its work screen via a DeviceSession. Fixture builds Root from fakes: FakeApi scripted by
 * meReplies, failNext and held, in-memory key store and preferences, counting alert and
 * keep-awake, and a ManualClock with FixedRandom. Its channel factory records each Realtime
 * channel, its settings factory pops outcomes from settingsOutcomes, and its text-size callback
 * logs into appliedSizes. Tests start the root, move time only through advance(), and check the
 * current screen's object name, the stored token, per-call API counts and the clock's next due
 * timer. Session helpers prefixed with an underscore are awaited directly.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "errors/errors.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/keep_awake.h"
#include "platform/key_store.h"
#include "platform/preferences.h"
#include "root.h"
#include "screens/board/board_screen.h"
#include "server/server_config.h"
#include "support/await.h"
#include "support/fake_api.h"
#include "support/records.h"
#include "support/scripted_http_server.h"
#include "support/socket_io_test_server.h"
#include "test_runner.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <functional>

// Declared so these types can be QTest data columns, including the optional and std::function
// forms.
Q_DECLARE_METATYPE(kestrolan::DeviceMe)
Q_DECLARE_METATYPE(std::optional<kestrolan::DeviceMe>)
Q_DECLARE_METATYPE(kestrolan::DeviceKind)
Q_DECLARE_METATYPE(std::function<kestrolan::DeviceMe()>)

using namespace kestrolan;
using namespace kestrolan::test;
using namespace std::chrono_literals;

namespace {

// A fixed device record with id d1 in project Plant. device(forklift, true) requires an operator
// but has none, which the tests expect to lead to operatorLoginScreen. Adding withOperator
// attaches operator Ana.
DeviceMe device(DeviceKind kind, bool operatorRequired = false, bool withOperator = false,
    const QString& name = QStringLiteral("Line 3"))
{
    return test::deviceOf(kind, name)
        .with(&DeviceMe::deviceId, QStringLiteral("d1"))
        .with(&DeviceMe::projectName, QStringLiteral("Plant"))
        .with(&DeviceMe::operatorRequired, operatorRequired)
        .with(&DeviceMe::operator_,
            withOperator ? std::optional<Operator>(
                Operator { QStringLiteral("o1"), QStringLiteral("Ana"), QStringLiteral("7") })
                         : std::nullopt);
}

// Counts alert plays, so each offered call can be checked to sound exactly once.
struct CountingAlert : Alert {
    int plays = 0;
    void play() override { ++plays; }
};

struct CountingKeepAwake : KeepAwake {
    int requests = 0;
    void request() override { ++requests; }
};

// A meReplies entry that answers with a copy of me.
auto returns(DeviceMe me)
{
    return [me]() { return me; };
}

// A meReplies entry that throws the captured failure each time it runs, standing in for a failed
// device read.
template <typename Failure> std::function<DeviceMe()> fails(Failure failure)
{
    return [failure]() -> DeviceMe { throw failure; };
}

// A root with fake services on a manual clock; the realtime channels it makes point nowhere
// and wait on the same clock, so nothing happens behind the test's back.
struct Fixture {
    // Members are built in declaration order: installDir and preferences come before serverConfig,
    // which takes them. root comes last, so it is destroyed first while every service it
    // references is still alive.
    QTemporaryDir installDir;
    MemoryKeyStore keyStore;
    MemoryPreferences preferences;
    ServerConfig serverConfig { preferences, installDir.path() };
    CountingKeepAwake keepAwake;
    CountingAlert alert;
    ManualClock clock;
    FixedRandom random { { 0.5 } };
    // The raw pointer stays usable for scripting while Root owns the object through the unique_ptr
    // handed over below.
    FakeApi* api = new FakeApi;
    // QPointer turns null when a channel is deleted, which lets tests check that a replaced
    // channel is gone.
    std::vector<QPointer<Realtime>> channels;
    // Each settings opening takes the next outcome in order. nullopt stands for a cancelled
    // dialog.
    std::deque<std::optional<SettingsResult>> settingsOutcomes;
    // The text sizes the root handed the look, in order.
    std::vector<TextSize> appliedSizes;
    // Where the channels go: nowhere, unless a test runs a Socket.IO server.
    QString realtimeUrl = QStringLiteral("http://127.0.0.1:9");
    std::unique_ptr<Root> root;

    // A given token is seeded under device_token before Root exists, as if stored by an earlier
    // run.
    explicit Fixture(std::optional<QString> token = std::nullopt)
    {
        if (token)
            keyStore.values.insert(QStringLiteral("device_token"), *token);
        // Services are listed in RootServices order. The {} and nullptr slots are left unset for
        // these tests.
        root = std::make_unique<Root>(RootServices {
            std::unique_ptr<ApiClient>(api),
            keyStore,
            preferences,
            serverConfig,
            keepAwake,
            alert,
            clock,
            random,
            [this](const QString&, const QString& token) {
                // realtimeUrl is read when a channel is made, so a test that runs its own
                // Socket.IO server sets it before start.
                auto channel = std::make_unique<Realtime>(realtimeUrl, token, clock, random);
                channels.push_back(channel.get());
                return channel;
            },
            [this](QWidget*, ApiClient&, QString,
                Preferences&) -> QCoro::Task<std::optional<SettingsResult>> {
                // Copies the front outcome before popping it, so the returned value does not refer
                // to a removed element.
                const auto outcome = settingsOutcomes.front();
                settingsOutcomes.pop_front();
                co_return outcome;
            },
            {},
            nullptr,
            {},
            nullptr,
            [this](TextSize size) { appliedSizes.push_back(size); },
        });
        root->resize(800, 600);
    }

    // Object name of the current screen, or empty while there is none.
    QString screen() const { return root->screen() ? root->screen()->objectName() : QString(); }
    std::optional<QString> storedToken() const
    {
        const auto found = keyStore.values.constFind(QStringLiteral("device_token"));
        return found == keyStore.values.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    // Timers fire inside advance(); the coroutines waiting on them resume from the event loop.
    void advance(std::chrono::milliseconds duration)
    {
        clock.advance(duration);
        // Four event-loop passes let coroutines resumed by the fired timers run their
        // continuations, which may post more events.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    // 1500 ms is the splash minimum: the first test still sees the splash at 1499 ms and the next
    // screen at 1500 ms.
    void startAndPassSplash()
    {
        root->start();
        advance(1500ms);
    }
};

} // namespace

class RootTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // start() emits firstFrameReady and asks for keep-awake once, synchronously. Without a token
    // the device is never read, intro_seen stays unset and the API points at the default server.
    void firstStartWithoutTokenShowsConnectAfterTheSplash()
    {
        Fixture f;
        QSignalSpy firstFrame(f.root.get(), &Root::firstFrameReady);
        f.root->start();
        QCOMPARE(firstFrame.size(), 1);
        QCOMPARE(f.keepAwake.requests, 1);
        QCOMPARE(f.screen(), QStringLiteral("loadingSplash"));

        f.advance(1499ms);
        QCOMPARE(f.screen(), QStringLiteral("loadingSplash"));
        f.advance(1ms);
        QCOMPARE(f.screen(), QStringLiteral("connectScreen"));
        QCOMPARE(f.api->count("me"), 0);
        QVERIFY(!f.preferences.flag(QStringLiteral("intro_seen")));
        QCOMPARE(f.api->baseUrl(), defaultServerUrl());
    }

    // A forklift that requires an operator shows the sign-in until one is attached. A board runs
    // no first calls fetch.
    void storedTokenOpensTheScreenOfTheKind_data()
    {
        QTest::addColumn<DeviceMe>("me");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("fetches"); // the controller's first fetch runs for work devices only
        QTest::newRow("location") << device(DeviceKind::location) << "locationScreen" << 1;
        QTest::newRow("forklift") << device(DeviceKind::forklift) << "forkliftScreen" << 1;
        QTest::newRow("forklift without its operator")
            << device(DeviceKind::forklift, true) << "operatorLoginScreen" << 1;
        QTest::newRow("forklift with its operator")
            << device(DeviceKind::forklift, true, true) << "forkliftScreen" << 1;
        QTest::newRow("board") << device(DeviceKind::board) << "boardScreen" << 0;
    }

    // After a successful read the API carries the stored token, the session is in work mode and
    // intro_seen is set.
    void storedTokenOpensTheScreenOfTheKind()
    {
        QFETCH(DeviceMe, me);
        QFETCH(QString, screen);
        QFETCH(int, fetches);
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(me) };
        f.startAndPassSplash();

        QCOMPARE(f.screen(), screen);
        QCOMPARE(f.api->token(), QStringLiteral("tok"));
        QVERIFY(f.root->session().work());
        QCOMPARE(f.api->count("activeCalls"), fetches);
        QCOMPARE(f.preferences.flag(QStringLiteral("intro_seen")), true);
    }

    // A 401 on the first read removes the token from both the key store and the API client.
    void unauthorizedAtStartForgetsTheToken()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { fails(ApiException(401, QStringLiteral("UNAUTHORIZED"), {})) };
        f.startAndPassSplash();
        QCOMPARE(f.screen(), QStringLiteral("connectScreen"));
        QVERIFY(!f.storedToken());
        QVERIFY(!f.api->token());
    }

    // Any other refusal, such as 403, shows the connect screen but keeps the token, and is not
    // retried: the read happens only once.
    void otherRefusalAtStartKeepsTheToken()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { fails(ApiException(403, QStringLiteral("FORBIDDEN"), {})) };
        f.startAndPassSplash();
        QCOMPARE(f.screen(), QStringLiteral("connectScreen"));
        QCOMPARE(f.storedToken(), QStringLiteral("tok"));
        QCOMPARE(f.api->count("me"), 1);
    }

    // Rows cover failures treated as passing: a 5xx, time-outs, lost connections, a non-JSON
    // answer, 429 and 408.
    void unreachableServerAtStartRetriesOnTheSplash_data()
    {
        QTest::addColumn<std::function<DeviceMe()>>("failure");
        QTest::newRow("server error") << fails(ApiException(503, QStringLiteral("HTTP_503"), {}));
        QTest::newRow("time-out") << fails(TimeoutError(QStringLiteral("late")));
        QTest::newRow("no connection") << fails(ConnectionError(QStringLiteral("refused")));
        QTest::newRow("not json") << fails(FormatError(QStringLiteral("html")));
        QTest::newRow("too many requests")
            << fails(ApiException(429, QStringLiteral("TOO_MANY_REQUESTS"), {}));
        QTest::newRow("request time-out")
            << fails(ApiException(408, QStringLiteral("HTTP_408"), {}));
    }

    // With random 0.5 the retries wait 1 s, 2 s and 4 s. The read count goes 1 at start, 2 at 1 s,
    // still 2 at 2.999 s, 3 at 3 s, and 4 at 7 s, when the fourth reply succeeds. The splash and
    // token stay until then, and offline clears afterwards.
    void unreachableServerAtStartRetriesOnTheSplash()
    {
        QFETCH(std::function<DeviceMe()>, failure);
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { failure, failure, failure, returns(device(DeviceKind::location)) };
        f.root->start();

        QCOMPARE(f.api->count("me"), 1);
        QVERIFY(f.root->session().offline());
        QCOMPARE(f.screen(), QStringLiteral("loadingSplash"));
        QVERIFY(f.root->screen()
                    ->findChild<QLabel*>(QStringLiteral("offlineLine"))
                    ->isVisibleTo(f.root->screen()));
        // The offline line is visible on the splash from the first failure, before any retry.
        f.advance(1s);
        QCOMPARE(f.api->count("me"), 2);
        f.advance(1999ms);
        QCOMPARE(f.api->count("me"), 2);
        f.advance(1ms);
        QCOMPARE(f.api->count("me"), 3);
        QCOMPARE(f.screen(), QStringLiteral("loadingSplash"));
        QCOMPARE(f.storedToken(), QStringLiteral("tok"));
        f.advance(4s);
        QCOMPARE(f.api->count("me"), 4);
        QCOMPARE(f.screen(), QStringLiteral("locationScreen"));
        QVERIFY(!f.root->session().offline());
    }

    // With random 0.5 each wait doubles from 1 s up to a 30 s cap: 1, 2, 4, 8, 16, 30, 30. Seven
    // waits plus the first read make eight reads.
    void retryDelayStopsGrowingAtThirtySeconds()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { fails(ConnectionError(QStringLiteral("down"))) };
        f.root->start();
        for (const auto wait : { 1s, 2s, 4s, 8s, 16s, 30s, 30s }) {
            QCOMPARE(f.clock.nextDue(), std::optional<std::chrono::milliseconds>(wait));
            f.advance(wait);
        }
        QCOMPARE(f.api->count("me"), 8);
    }

    // Refreshing after the operator signs in moves to the forklift screen and keeps the same calls
    // controller object.
    void operatorSignInLeadsToTheForkliftScreen()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(DeviceKind::forklift, true)) };
        f.startAndPassSplash();
        QCOMPARE(f.screen(), QStringLiteral("operatorLoginScreen"));
        CallsController* controller = f.root->session().callsController();

        f.api->meReplies = { returns(device(DeviceKind::forklift, true, true)) };
        QVERIFY(await(f.root->session()._refreshMe()).ok());
        QTRY_COMPARE(f.screen(), QStringLiteral("forkliftScreen"));
        QCOMPARE(f.root->session().callsController(), controller);
    }

    // Two call.offered events on a forklift play two alerts, and call.updated plays none. A
    // location plays none at all.
    void offeredCallsAlertOnlyOnForklifts_data()
    {
        QTest::addColumn<DeviceKind>("kind");
        QTest::addColumn<int>("alerts");
        QTest::newRow("forklift") << DeviceKind::forklift << 2;
        QTest::newRow("location") << DeviceKind::location << 0;
    }

    void offeredCallsAlertOnlyOnForklifts()
    {
        QFETCH(DeviceKind, kind);
        QFETCH(int, alerts);
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(kind)) };
        f.startAndPassSplash();
        QCOMPARE(f.channels.size(), size_t(1));
        Q_EMIT f.channels.front()->changes(QStringLiteral("call.offered"));
        Q_EMIT f.channels.front()->changes(QStringLiteral("call.offered"));
        Q_EMIT f.channels.front()->changes(QStringLiteral("call.updated"));
        QCOMPARE(f.alert.plays, alerts);
    }

    void savedSettingsKeepTheTokenAndReplaceTheController()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(DeviceKind::location)) };
        f.startAndPassSplash();
        QPointer<CallsController> before = f.root->session().callsController();
        QPointer<QWidget> screen = f.root->screen();

        f.api->meReplies
            = { returns(device(DeviceKind::location, false, false, QStringLiteral("Line 4"))) };
        f.settingsOutcomes = { SettingsResult::saved };
        QVERIFY(await(f.root->_settings()).ok());

        QCOMPARE(f.root->session().me()->name, QStringLiteral("Line 4"));
        QVERIFY(f.root->session().callsController() != before);
        QTRY_VERIFY(!before);
        QCOMPARE(f.root->screen(), screen.data());
        QCOMPARE(f.api->token(), QStringLiteral("tok"));
        auto* notice = f.root->findChild<QLabel*>(QStringLiteral("notice"));
        QVERIFY(notice && notice->isVisibleTo(f.root.get()));
        QCOMPARE(notice->text(), QStringLiteral("Settings saved"));
    }

    // The look gets the stored size before the first screen (standard: nothing is stored);
    // saved settings that changed it make the screen again at the new size, and settings
    // that kept it keep the screen.
    void savedSettingsWithANewTextSizeMakeTheScreenAgain_data()
    {
        QTest::addColumn<QString>("savedSize");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("same size") << QStringLiteral("standard") << false;
        QTest::newRow("new size") << QStringLiteral("largest") << true;
    }

    // The first screen is built after exactly one applied size, standard. After saving, the
    // text_size preference is applied again, and the screen widget is replaced only when that size
    // changed.
    void savedSettingsWithANewTextSizeMakeTheScreenAgain()
    {
        QFETCH(QString, savedSize);
        QFETCH(bool, fresh);
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(DeviceKind::forklift)) };
        f.startAndPassSplash();
        QCOMPARE(f.appliedSizes, std::vector { TextSize::standard });
        QPointer<QWidget> screen = f.root->screen();

        f.api->meReplies = { returns(device(DeviceKind::forklift)) };
        f.settingsOutcomes = { SettingsResult::saved };
        f.preferences.setText(QStringLiteral("text_size"), savedSize);
        QVERIFY(await(f.root->_settings()).ok());
        QCOMPARE(f.appliedSizes.back(), textSizeNamed(savedSize));
        QCOMPARE(f.screen(), QStringLiteral("forkliftScreen"));
        QCOMPARE(f.root->screen() != screen.data(), fresh);
    }

    // A board fetches its board once and opens exactly one channel, with no controller and no
    // calls fetch.
    void aBoardShowsTheBoardOnItsOwnChannel()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(DeviceKind::board)) };
        f.startAndPassSplash();
        auto* board = qobject_cast<BoardScreen*>(f.root->screen());
        QVERIFY(board);
        QCOMPARE(f.api->count("board"), 1);
        // No calls controller runs beside the board; the board's own channel is the only one.
        QCOMPARE(f.api->count("activeCalls"), 0);
        QVERIFY(!f.root->session().callsController());
        QCOMPARE(f.channels.size(), std::size_t(1));

        // A cancelled outcome is queued so the board's settings button can be pressed. The queue
        // emptying shows the root reached the settings factory.
        f.settingsOutcomes = { std::nullopt };
        board->findChild<QToolButton*>(QStringLiteral("boardSettings"))->click();
        QTRY_VERIFY(f.settingsOutcomes.empty());
    }

    // Saving a renamed board builds a new board screen. The old screen and its channel are
    // deleted, and the board is fetched a second time.
    void renamedBoardGetsAFreshScreen()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(DeviceKind::board)) };
        f.startAndPassSplash();
        QPointer<QWidget> first = f.root->screen();
        QPointer<Realtime> firstChannel = f.channels.back();

        f.api->meReplies
            = { returns(device(DeviceKind::board, false, false, QStringLiteral("Hall B"))) };
        f.settingsOutcomes = { SettingsResult::saved };
        QVERIFY(await(f.root->_settings()).ok());
        QCOMPARE(f.screen(), QStringLiteral("boardScreen"));
        QVERIFY(f.root->screen() != first);
        QCOMPARE(f.api->count("activeCalls"), 0);
        // The old board goes with its controller and channel.
        QTRY_VERIFY(!first);
        QVERIFY(!firstChannel);
        QCOMPARE(f.api->count("board"), 2);
    }

    // The disconnect call fails with a connection error, yet the token leaves the key store and
    // the API, the connect screen shows and the controller is deleted.
    void disconnectForgetsTheTokenEvenWhenTheServerIsDown()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(DeviceKind::forklift)) };
        f.startAndPassSplash();
        QPointer<CallsController> controller = f.root->session().callsController();
        f.api->failNext(
            "disconnect", std::make_exception_ptr(ConnectionError(QStringLiteral("down"))));
        f.settingsOutcomes = { SettingsResult::disconnected };

        QVERIFY(await(f.root->_settings()).ok());
        QCOMPARE(f.api->count("disconnect"), 1);
        QVERIFY(!f.storedToken());
        QVERIFY(!f.api->token());
        QCOMPARE(f.screen(), QStringLiteral("connectScreen"));
        QTRY_VERIFY(!controller);
    }

    // A cancelled dialog keeps the same controller and makes no further device read.
    void cancelledSettingsChangeNothing()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(DeviceKind::location)) };
        f.startAndPassSplash();
        CallsController* controller = f.root->session().callsController();
        f.settingsOutcomes = { std::nullopt };
        QVERIFY(await(f.root->_settings()).ok());
        QCOMPARE(f.root->session().callsController(), controller);
        QCOMPARE(f.api->count("me"), 1);
    }

    // A server chosen before pairing is stored under server_url, along with the new token, once
    // pairing completes and the device is read.
    void pairingSavesTheServerAndTheToken()
    {
        Fixture f;
        f.startAndPassSplash();
        f.root->session()._serverChanged(QStringLiteral("https://calls.local:8443"));
        f.api->meReplies = { returns(device(DeviceKind::location)) };

        QVERIFY(await(f.root->session()._paired(QStringLiteral("new-token"))).ok());
        QCOMPARE(f.preferences.text(QStringLiteral("server_url")),
            QStringLiteral("https://calls.local:8443"));
        QCOMPARE(f.storedToken(), QStringLiteral("new-token"));
        QCOMPARE(f.screen(), QStringLiteral("locationScreen"));
    }

    // The 500 from sign-out reaches the awaited task, yet the device is still read a second time
    // and the screen returns to the operator sign-in.
    void signOutRereadsTheDeviceEvenWhenItFails()
    {
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(device(DeviceKind::forklift, true, true)) };
        f.startAndPassSplash();
        f.api->failNext("operatorLogout",
            std::make_exception_ptr(ApiException(500, QStringLiteral("HTTP_500"), {})));
        f.api->meReplies = { returns(device(DeviceKind::forklift, true)) };

        QVERIFY(await(f.root->session()._signOut()).errorAs<ApiException>());
        QCOMPARE(f.api->count("me"), 2);
        QTRY_COMPARE(f.screen(), QStringLiteral("operatorLoginScreen"));
    }

    // resumed() fetches calls only for a paired work device, one extra fetch. An unpaired device
    // and a board fetch nothing.
    void resumingRefreshesOnlyAPairedDevice()
    {
        Fixture unpaired;
        unpaired.startAndPassSplash();
        unpaired.root->session().resumed();
        QCOMPARE(unpaired.api->count("me") + unpaired.api->count("activeCalls"), 0);

        Fixture paired(QStringLiteral("tok"));
        paired.api->meReplies = { returns(device(DeviceKind::location)) };
        paired.startAndPassSplash();
        const int before = paired.api->count("activeCalls");
        paired.root->session().resumed();
        QCOMPARE(paired.api->count("activeCalls"), before + 1);

        Fixture board(QStringLiteral("tok"));
        board.api->meReplies = { returns(device(DeviceKind::board)) };
        board.startAndPassSplash();
        board.root->session().resumed();
        QCOMPARE(board.api->count("activeCalls"), 0);
    }

    // The rows fit waits equal to the doubling base times (0.8 + 0.4 × random): random 0 gives
    // 800, 1600, 3200, 6400; 0.5 gives 1000 onward; 1 gives 1200 onward.
    void retriesAtStartAreSpreadAndOfferAWayOut_data()
    {
        QTest::addColumn<double>("random");
        QTest::addColumn<QList<int>>("waits");
        QTest::newRow("early") << 0.0 << QList<int> { 800, 1600, 3200, 6400 };
        QTest::newRow("middle") << 0.5 << QList<int> { 1000, 2000, 4000, 8000 };
        QTest::newRow("late") << 1.0 << QList<int> { 1200, 2400, 4800, 9600 };
    }

    // Before each wait, the way-out flag and the visibility of splashWayOut must both match
    // whether attempt + 1 has reached DeviceSession::wayOutAfter. Through all four failures the
    // splash and token remain.
    void retriesAtStartAreSpreadAndOfferAWayOut()
    {
        QFETCH(double, random);
        QFETCH(QList<int>, waits);
        Fixture f(QStringLiteral("tok"));
        f.random.setValues({ random });
        f.api->meReplies = { fails(ConnectionError(QStringLiteral("down"))) };
        f.root->start();
        for (int attempt = 0; attempt < waits.size(); ++attempt) {
            QCOMPARE(f.root->session().wayOut(), attempt + 1 >= DeviceSession::wayOutAfter);
            auto* wayOut = f.root->screen()->findChild<QWidget*>(QStringLiteral("splashWayOut"));
            QCOMPARE(wayOut->isVisibleTo(f.root->screen()), f.root->session().wayOut());
            QCOMPARE(f.clock.nextDue(), std::optional(std::chrono::milliseconds(waits[attempt])));
            f.advance(std::chrono::milliseconds(waits[attempt]));
        }
        QCOMPARE(f.screen(), QStringLiteral("loadingSplash"));
        QCOMPARE(f.storedToken(), QStringLiteral("tok"));
    }

    // The scripted server answers every health request as the right service. After waits of 1 s
    // and 2 s (three failed reads) the way out is offered. Choosing the server there opens the
    // dialog, and saving switches the API's base URL.
    void aNewServerChosenOnTheSplashIsTriedAtOnce()
    {
        ScriptedHttpServer health;
        ScriptedReply kestrolan;
        kestrolan.body = R"({"service":"kestrolan"})";
        health.setFallback(kestrolan);
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { fails(ConnectionError(QStringLiteral("down"))) };
        f.root->show();
        // The restore waits for the first frame of a shown root.
        QVERIFY(QTest::qWaitForWindowExposed(f.root.get()));
        f.root->start();
        f.advance(1s);
        f.advance(2s);
        QVERIFY(f.root->session().wayOut());

        QTest::mouseClick(
            f.root->findChild<QWidget*>(QStringLiteral("splashServerButton")), Qt::LeftButton);
        QTRY_VERIFY(f.root->findChild<QWidget*>(QStringLiteral("serverAddressField")));
        auto* field = f.root->findChild<QLineEdit*>(QStringLiteral("serverAddressField"));
        field->clear();
        QTest::keyClicks(field, health.baseUrl());
        f.api->meReplies = { returns(device(DeviceKind::location)) };
        QTest::mouseClick(
            f.root->findChild<QWidget*>(QStringLiteral("serverSave")), Qt::LeftButton);
        QTRY_COMPARE(f.api->baseUrl(), health.baseUrl());
        // The new server is tried at once: a zero advance fires the next read, the fourth, which
        // succeeds and opens the location screen with the token kept.
        f.advance(0ms);
        QCOMPARE(f.api->count("me"), 4);
        QTRY_COMPARE(f.screen(), QStringLiteral("locationScreen"));
        QCOMPARE(f.storedToken(), QStringLiteral("tok"));
    }

    // The first two key-store reads fail and are retried on the splash at 1 s and then 3 s. The
    // device is read only once, after the token could be read.
    void unreadableKeyStoreAtStartIsRetriedOnTheSplash()
    {
        Fixture f(QStringLiteral("tok"));
        f.keyStore.failingReads = 2;
        f.api->meReplies = { returns(device(DeviceKind::location)) };
        f.root->start();
        QVERIFY(f.root->session().offline());
        f.advance(1s);
        QCOMPARE(f.screen(), QStringLiteral("loadingSplash"));
        f.advance(2s);
        QCOMPARE(f.screen(), QStringLiteral("locationScreen"));
        QCOMPARE(f.api->count("me"), 1);
    }

    // Rows cover a failing intro-flag write after a good read, and a failing token removal after a
    // 401. Neither may hold the root on the splash.
    void failingStoresNeverKeepTheSplash_data()
    {
        QTest::addColumn<bool>("preferencesFail");
        QTest::addColumn<bool>("keyStoreDeleteFails");
        QTest::addColumn<std::function<DeviceMe()>>("reply");
        QTest::addColumn<QString>("screen");
        QTest::newRow("intro flag cannot be written")
            << true << false << std::function<DeviceMe()>(returns(device(DeviceKind::location)))
            << "locationScreen";
        QTest::newRow("token cannot be deleted after a 401")
            << false << true << fails(ApiException(401, QStringLiteral("UNAUTHORIZED"), {}))
            << "connectScreen";
    }

    void failingStoresNeverKeepTheSplash()
    {
        QFETCH(bool, preferencesFail);
        QFETCH(bool, keyStoreDeleteFails);
        QFETCH(std::function<DeviceMe()>, reply);
        QFETCH(QString, screen);
        Fixture f(QStringLiteral("tok"));
        f.preferences.failWrites = preferencesFail;
        f.keyStore.failingRemoves = keyStoreDeleteFails ? 1 : 0;
        f.api->meReplies = { reply };
        f.startAndPassSplash();
        QCOMPARE(f.screen(), screen);
    }

    // Setting the wall clock back an hour does not lengthen the splash, which still ends after
    // 1500 ms of clock time.
    void splashMinimumIgnoresAWallClockSetBack()
    {
        Fixture f;
        f.root->start();
        f.clock.shiftWallClock(-1h);
        f.advance(1500ms);
        QCOMPARE(f.screen(), QStringLiteral("connectScreen"));
    }

    // A refused list makes the root read the record again: a device removed on the server is
    // forgotten, one still paired stays, and a driver whose sign-in lapsed lands on the
    // sign-in instead of a list that nobody may see.
    void anyRefusedRequestMakesTheRootCheckThePairing_data()
    {
        QTest::addColumn<DeviceMe>("before");
        QTest::addColumn<std::optional<DeviceMe>>("reread");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("stillPaired");
        QTest::newRow("removed on the server")
            << device(DeviceKind::location) << std::optional<DeviceMe>() << 401
            << QStringLiteral("UNAUTHORIZED") << QStringLiteral("connectScreen") << false;
        QTest::newRow("still paired")
            << device(DeviceKind::location) << std::optional(device(DeviceKind::location)) << 401
            << QStringLiteral("UNAUTHORIZED") << QStringLiteral("locationScreen") << true;
        QTest::newRow("a driver's sign-in lapsed")
            << device(DeviceKind::forklift, true, true)
            << std::optional(device(DeviceKind::forklift, true)) << 403
            << QStringLiteral("OPERATOR_REQUIRED") << QStringLiteral("operatorLoginScreen") << true;
    }

    // The failed calls fetch triggers a second device read. That read decides the screen, and
    // whether the token stays follows stillPaired.
    void anyRefusedRequestMakesTheRootCheckThePairing()
    {
        QFETCH(DeviceMe, before);
        QFETCH(std::optional<DeviceMe>, reread);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, screen);
        QFETCH(bool, stillPaired);
        Fixture f(QStringLiteral("tok"));
        f.api->meReplies = { returns(before) };
        f.startAndPassSplash();
        f.api->meReplies
            = { reread ? returns(*reread)
                       : fails(ApiException(401, QStringLiteral("UNAUTHORIZED"), {})) };
        f.api->failNext("activeCalls", std::make_exception_ptr(ApiException(status, code, {})));
        // Runs the controller's refresh to completion, so the scripted refusal has been delivered
        // before the reread is awaited.
        QCoro::waitFor(f.root->session().callsController()->refresh());
        QTRY_COMPARE(f.api->count("me"), 2);
        QTRY_COMPARE(f.screen(), screen);
        QCOMPARE(f.storedToken().has_value(), stillPaired);
    }

    // The old token's read is held (read 2) while pairing with "new" makes read 3. The held read
    // is then answered 401 and an unauthorized signal for "old" is sent. Neither may undo the new
    // pairing: screen and token stay as they were.
    void aLateRefusalLeavesANewerSessionAlone()
    {
        Fixture f(QStringLiteral("old"));
        f.api->meReplies = { returns(device(DeviceKind::location)) };
        f.startAndPassSplash();
        f.api->held = { QStringLiteral("me") };
        auto reread = f.root->session()._refreshMe();
        QCOMPARE(f.api->count("me"), 2);

        // Meanwhile the device is paired anew, and then the old token's answer arrives.
        f.api->held.clear();
        QVERIFY(await(f.root->session()._paired(QStringLiteral("new"))).ok());
        f.api->failNext(
            "me", std::make_exception_ptr(ApiException(401, QStringLiteral("UNAUTHORIZED"), {})));
        // Lets the held read finish; failNext above makes its answer a 401.
        f.api->release();
        QVERIFY(await(std::move(reread)).ok());
        Q_EMIT f.api->unauthorized(QStringLiteral("old"));
        QCoreApplication::processEvents();
        QCOMPARE(f.screen(), QStringLiteral("locationScreen"));
        QCOMPARE(f.storedToken(), QStringLiteral("new"));
        QCOMPARE(f.api->token(), QStringLiteral("new"));
        QCOMPARE(f.api->count("me"), 3);
    }

    // _paired stores the token at once and shows the offline splash while the first read fails.
    // The retry after 1 s succeeds, which completes the pairing on the location screen.
    void anAcceptedPairingWaitsForTheServerOnTheSplash()
    {
        Fixture f;
        f.startAndPassSplash();
        f.api->meReplies = { fails(ConnectionError(QStringLiteral("down"))),
            returns(device(DeviceKind::location)) };
        auto pairing = f.root->session()._paired(QStringLiteral("new-token"));
        QCOMPARE(f.screen(), QStringLiteral("loadingSplash"));
        QVERIFY(f.root->session().offline());
        QCOMPARE(f.storedToken(), QStringLiteral("new-token"));
        f.advance(1s);
        QVERIFY(await(std::move(pairing)).ok());
        QCOMPARE(f.screen(), QStringLiteral("locationScreen"));
        QCOMPARE(f.api->token(), QStringLiteral("new-token"));
    }

    void refusedChannelIsOpenedAnewWhileTheDeviceIsPaired_data()
    {
        QTest::addColumn<bool>("stillPaired");
        QTest::newRow("still paired") << true;
        QTest::newRow("removed on the server") << false;
    }

    // The Socket.IO server refuses the channel's namespace, which makes the root read the device
    // again.
    void refusedChannelIsOpenedAnewWhileTheDeviceIsPaired()
    {
        QFETCH(bool, stillPaired);
        test::ScriptedSocketIoServer server;
        server.namespaceReply = test::ScriptedSocketIoServer::Reply::refuse;
        Fixture f(QStringLiteral("tok"));
        f.realtimeUrl = server.baseUrl();
        f.api->meReplies = { returns(device(DeviceKind::location)) };
        f.startAndPassSplash();
        if (!stillPaired)
            f.api->meReplies = { fails(ApiException(401, QStringLiteral("UNAUTHORIZED"), {})) };

        QTRY_COMPARE(f.api->count("me"), 2);
        if (!stillPaired) {
            QTRY_COMPARE(f.screen(), QStringLiteral("connectScreen"));
            QCOMPARE(f.clock.nextDue(), std::nullopt);
            return;
        }
        // While still paired, the reopen waits 5 s with one channel. After the server starts
        // accepting, a second channel opens, the controller connects and the first channel is
        // deleted.
        QTRY_COMPARE(f.clock.nextDue(), std::optional<std::chrono::milliseconds>(5s));
        QCOMPARE(f.channels.size(), std::size_t(1));
        server.namespaceReply = test::ScriptedSocketIoServer::Reply::accept;
        f.advance(5s);
        QCOMPARE(f.channels.size(), std::size_t(2));
        QTRY_VERIFY(f.root->session().callsController()->connected());
        QVERIFY(!f.channels[0]);
    }
};

KESTROLAN_TEST_MAIN(RootTest)
#include "root_test.moc"
