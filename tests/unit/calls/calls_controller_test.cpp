/*
 * Tests CallsController with a ScriptedApi that writes "fetch" into the shared m_log, a Realtime
 * channel the test emits from directly, and a ManualClock driving the 30-second timer. Each test
 * builds and starts a controller, then plays events, fetch results and clock advances. It checks
 * the log order of fetches, changed signals and callbacks, together with the list of calls. The
 * cases cover merging events during a fetch, the tasks returned by refresh() and refreshed(), the
 * reactions to each kind of failure, dispose, the offered alert, and the connected state.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "errors/errors.h"
#include "platform/clock.h"
#include "support/records.h"
#include "support/scripted_api.h"
#include "test_runner.h"

#include <QCoroSignal>
#include <QTest>

#include <exception>
#include <memory>

Q_DECLARE_METATYPE(std::exception_ptr)

using namespace std::chrono_literals;

namespace kestrolan {

using test::callsWithIds;
using test::idsOf;
using test::ScriptedApi;

// Each test builds its own controller through start(); cleanup destroys it before the API it
// refers to.
class CallsControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_log.clear();
        m_api = std::make_unique<ScriptedApi>(&m_log);
        m_clock = std::make_unique<ManualClock>();
        m_channelClock = std::make_unique<ManualClock>();
    }
    void cleanup()
    {
        m_controller.reset();
        m_api.reset();
    }

    // Three events during fetch 1 become exactly one more fetch. Each success emits its own
    // changed signal.
    void burstDuringAFetchGivesExactlyOneMore()
    {
        start();
        QCOMPARE(m_api->fetches, 1);
        for (int i = 0; i < 3; ++i)
            Q_EMIT m_realtime->changes("call.updated");
        QCOMPARE(m_api->fetches, 1);

        m_api->succeed(callsWithIds({ "c1" }));
        QTRY_COMPARE(m_api->fetches, 2);
        // The first list is already applied while the follow-up fetch is still running.
        QCOMPARE(m_log.count("changed"), 1);
        m_api->succeed(callsWithIds({ "c1", "c2" }));
        QTRY_VERIFY(m_api->settled());
        QTest::qWait(0);
        QCOMPARE(m_api->fetches, 2);
        QCOMPARE(m_log.count("changed"), 2);
        QCOMPARE(idsOf(m_controller->calls()), (QStringList { "c1", "c2" }));
    }

    // A second refresh during a running fetch returns a finished task at once and queues a
    // follow-up. The first task finishes only when that follow-up fetch, number 3, has ended too.
    void refreshCompletesWithItsFetch()
    {
        start();
        m_api->succeed(callsWithIds({}));
        QTRY_VERIFY(m_api->settled());

        QCoro::Task<> first = m_controller->refresh();
        QCoro::Task<> second = m_controller->refresh();
        QVERIFY(!first.isReady());
        QVERIFY(second.isReady());
        m_api->succeed(callsWithIds({ "c1" }));
        QTRY_VERIFY(m_api->pending);
        QVERIFY(!first.isReady());
        m_api->succeed(callsWithIds({ "c1" }));
        QTRY_VERIFY(first.isReady());
        QCOMPARE(m_api->fetches, 3);
    }

    // What a screen waits for after its own request: the list of a fetch that started after it,
    // and whether it came.
    void refreshedWaitsForALaterFetch_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("the next list comes") << "list";
        QTest::newRow("the running fetch fails") << "failure";
        QTest::newRow("the controller stops") << "dispose";
    }
    // At start fetch 1 is already running, so refreshed() does not accept its list. It waits for
    // fetch 2, which starts because of it. If fetch 1 fails, it resolves false with no further
    // fetch; on dispose it resolves false at once.
    void refreshedWaitsForALaterFetch()
    {
        QFETCH(QString, end);
        start();
        QCoro::Task<bool> refreshed = m_controller->refreshed();
        QVERIFY(!refreshed.isReady());
        if (end == QLatin1String("failure")) {
            m_api->fail(std::make_exception_ptr(ConnectionError("reset")));
            QTRY_VERIFY(refreshed.isReady());
            QCOMPARE(m_api->fetches, 1);
            QVERIFY(!QCoro::waitFor(std::move(refreshed)));
            return;
        }
        if (end == QLatin1String("dispose")) {
            m_controller->dispose();
            QVERIFY(refreshed.isReady());
            QVERIFY(!QCoro::waitFor(std::move(refreshed)));
            return;
        }
        m_api->succeed(callsWithIds({}));
        QTRY_COMPARE(m_api->fetches, 2);
        QVERIFY(!refreshed.isReady());
        m_api->succeed(callsWithIds({ "new" }));
        QTRY_VERIFY(refreshed.isReady());
        QCOMPARE(idsOf(m_controller->calls()), QStringList { "new" });
        QVERIFY(QCoro::waitFor(std::move(refreshed)));

        // With nothing running it starts its own fetch and ends with it.
        QCoro::Task<bool> own = m_controller->refreshed();
        QCOMPARE(m_api->fetches, 3);
        m_api->succeed(callsWithIds({}));
        QTRY_VERIFY(own.isReady());
        QVERIFY(QCoro::waitFor(std::move(own)));
    }

    // Only a 403 whose code is exactly "OPERATOR_REQUIRED" calls the operator-required callback,
    // and it does so before changed. A different code, a lowercase code or a non-API failure only
    // emits changed.
    void failureEndsTheLoopAndKeepsTheList_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QStringList>("reaction");
        QTest::newRow("operator required")
            << std::make_exception_ptr(ApiException(403, "OPERATOR_REQUIRED", "sign in"))
            << QStringList { "operatorRequired", "changed" };
        QTest::newRow("other refusal")
            << std::make_exception_ptr(ApiException(409, "FORKLIFT_BUSY", ""))
            << QStringList { "changed" };
        QTest::newRow("code differs in case")
            << std::make_exception_ptr(ApiException(403, "operator_required", ""))
            << QStringList { "changed" };
        QTest::newRow("connection")
            << std::make_exception_ptr(ConnectionError("refused")) << QStringList { "changed" };
        QTest::newRow("not even an Error")
            << std::make_exception_ptr(std::runtime_error("odd")) << QStringList { "changed" };
    }
    // The event that arrived during the failing fetch starts nothing. The log shows only that
    // fetch and its reaction, and the earlier list stays.
    void failureEndsTheLoopAndKeepsTheList()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QStringList, reaction);
        start();
        m_api->succeed(callsWithIds({ "c1" }));
        QTRY_VERIFY(m_api->settled());
        m_log.clear();

        QCoro::Task<> refresh = m_controller->refresh();
        Q_EMIT m_realtime->changes("call.updated");
        m_api->fail(failure);
        QTRY_VERIFY(refresh.isReady());
        QTest::qWait(0);
        QCOMPARE(m_log, QStringList { "fetch" } + reaction);
        QCOMPARE(idsOf(m_controller->calls()), QStringList { "c1" });

        // The failure left nothing stuck: the next request fetches again.
        m_controller->refresh();
        QCOMPARE(m_api->fetches, 3);
    }

    // After dispose, the running fetch's result is not applied. Later events, refresh calls and
    // timer ticks start nothing, so the log holds only the first fetch.
    void disposeDuringAFetchNotifiesNothing()
    {
        start();
        Q_EMIT m_realtime->changes("call.updated");
        m_controller->dispose();
        m_api->succeed(callsWithIds({ "c1" }));
        QTRY_VERIFY(m_api->settled());
        Q_EMIT m_realtime->changes("call.updated");
        m_controller->refresh();
        m_clock->advance(60s);
        QTest::qWait(0);
        QCOMPARE(m_log, QStringList { "fetch" });
    }

    // A refusal arriving after dispose does not run the operator-required callback.
    void disposeDuringAFailingFetchRunsNothing()
    {
        start();
        m_controller->dispose();
        m_api->fail(std::make_exception_ptr(ApiException(403, "OPERATOR_REQUIRED", "")));
        QTRY_VERIFY(m_api->settled());
        QCOMPARE(m_log, QStringList { "fetch" });
    }

    // With a forklift callback, call.offered runs the alert at once, before its fetch starts.
    // Other events only fetch, and without the callback offered only fetches as well.
    void offeredAlertsOnceBeforeTheFetch_data()
    {
        QTest::addColumn<bool>("forklift");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("forklift, offered")
            << true << "call.offered" << QStringList { "alert", "fetch" };
        QTest::newRow("forklift, updated") << true << "call.updated" << QStringList { "fetch" };
        QTest::newRow("forklift, reconnect") << true << "connect" << QStringList { "fetch" };
        QTest::newRow("location, offered") << false << "call.offered" << QStringList { "fetch" };
    }
    void offeredAlertsOnceBeforeTheFetch()
    {
        QFETCH(bool, forklift);
        QFETCH(QString, event);
        QFETCH(QStringList, log);
        start(forklift);
        m_api->succeed(callsWithIds({}));
        QTRY_VERIFY(m_api->settled());
        m_log.clear();
        Q_EMIT m_realtime->changes(event);
        QCOMPARE(m_log, log);
    }

    void channelStateIsPassedOn()
    {
        start();
        m_api->succeed(callsWithIds({}));
        QTRY_VERIFY(m_api->settled());
        m_log.clear();
        QVERIFY(!m_controller->connected());
        // Connecting emits changed; the "connect" event then fetches like any other change.
        Q_EMIT m_realtime->connected(true);
        QVERIFY(m_controller->connected());
        Q_EMIT m_realtime->changes("connect");
        QCOMPARE(m_log, (QStringList { "changed", "fetch" }));
        Q_EMIT m_realtime->connected(false);
        QVERIFY(!m_controller->connected());
    }

    // At 29999 ms no tick has fired; at 30000 ms fetch 2 starts; 30 s after it settles, fetch 3
    // starts.
    void timerRefreshesEvery30Seconds()
    {
        start();
        m_api->succeed(callsWithIds({}));
        QTRY_VERIFY(m_api->settled());
        m_clock->advance(29999ms);
        QCOMPARE(m_api->fetches, 1);
        m_clock->advance(1ms);
        QCOMPARE(m_api->fetches, 2);
        m_api->succeed(callsWithIds({}));
        QTRY_VERIFY(m_api->settled());
        m_clock->advance(30s);
        QCOMPARE(m_api->fetches, 3);
    }

    // The channel exists from makeController, yet before start neither the timer nor its events do
    // anything.
    void nothingStartsBeforeStart()
    {
        makeController(true);
        m_clock->advance(60s);
        Q_EMIT m_realtime->changes("call.offered");
        QTest::qWait(0);
        QVERIFY(m_log.isEmpty());
    }

private:
    // The channel is made here and moved into the controller; m_realtime keeps a raw pointer so
    // the test can emit its signals. Without a forklift, onOffered stays an empty function.
    void makeController(bool forklift)
    {
        // A channel to a port nobody listens on, on a clock that never moves: the test
        // plays its streams by hand.
        auto realtime
            = std::make_unique<Realtime>("http://127.0.0.1:1", "tok", *m_channelClock, m_random);
        m_realtime = realtime.get();
        std::function<void()> onOffered;
        if (forklift)
            onOffered = [this] { m_log << "alert"; };
        m_controller = std::make_unique<CallsController>(
            *m_api, std::move(realtime), onOffered, [this] { m_log << "operatorRequired"; },
            *m_clock);
        connect(
            m_controller.get(), &CallsController::changed, this, [this] { m_log << "changed"; });
    }

    void start(bool forklift = false)
    {
        makeController(forklift);
        m_controller->start();
    }

    QStringList m_log;
    // Fixed 0.5 value handed to the channel.
    FixedRandom m_random { { 0.5 } };
    std::unique_ptr<ScriptedApi> m_api;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualClock> m_channelClock;
    Realtime* m_realtime = nullptr;
    std::unique_ptr<CallsController> m_controller;
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::CallsControllerTest)
#include "calls_controller_test.moc"
