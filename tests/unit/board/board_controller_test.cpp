/*
 * Tests BoardController against a ScriptedApi whose fetches the test completes by hand, two
 * ManualClocks, and Realtime channels made through a factory that the test records. Each test
 * builds a controller and starts it. It then plays channel signals, clock advances and fetch
 * outcomes. Results are read from m_log, which collects the controller's changed, newCall and
 * lateCalls signals in order, and from the API's fetch count. The cases cover merging refresh
 * requests during a running fetch, the 20-second tick, announcing new pending calls, the
 * minute-by-minute late report, failures, dispose, and replacing a channel the server ended.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "board/board_controller.h"
#include "errors/errors.h"
#include "platform/clock.h"
#include "support/records.h"
#include "support/scripted_api.h"
#include "test_runner.h"

#include <QPointer>
#include <QTest>

#include <exception>
#include <memory>

Q_DECLARE_METATYPE(std::exception_ptr)

using namespace std::chrono_literals;

namespace kestrolan {

namespace {

using test::callOf;
using test::idsOf;
using test::ScriptedApi;

// Builds a board named "Plant" holding the given calls. The default lateAfterMinutes of 10 is the
// threshold that lateCalls and noLateReportWhileNothingIsLate assume.
BoardData snapshot(std::vector<Call> calls, int lateAfterMinutes = 10)
{
    return test::boardOf(QStringLiteral("Plant"), std::move(calls))
        .with(&BoardData::lateAfterMinutes, lateAfterMinutes);
}

} // namespace

class BoardControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_log.clear();
        m_channels.clear();
        m_api = std::make_unique<ScriptedApi>();
        m_api->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        m_api->setToken(QStringLiteral("tok"));
        m_clock = std::make_unique<ManualClock>();
        m_channelClock = std::make_unique<ManualClock>();
    }
    void cleanup()
    {
        // The controller holds a reference to *m_api, so it must go before the API does.
        m_controller.reset();
        m_api.reset();
    }

    // Ten events and a refresh during the first fetch collapse into one pending request. After
    // fetch 1 succeeds exactly one more fetch runs, and none follows it, giving two changed
    // signals.
    void burstDuringAFetchGivesExactlyOneMore()
    {
        start();
        QCOMPARE(m_api->fetches, 1);
        for (int i = 0; i < 10; ++i)
            Q_EMIT channel()->changes("call.updated");
        m_controller->refresh();
        QCOMPARE(m_api->fetches, 1);

        m_api->succeed(snapshot({}));
        QTRY_COMPARE(m_api->fetches, 2);
        m_api->succeed(snapshot({}));
        QTRY_VERIFY(m_api->settled());
        // Lets any queued follow-up start before asserting that no third fetch happened.
        QTest::qWait(0);
        QCOMPARE(m_api->fetches, 2);
        QCOMPARE(m_log.count("changed"), 2);
    }

    // Each of these channel events must start a fetch once the board has settled.
    void everyEventRefreshes_data()
    {
        QTest::addColumn<QString>("event");
        for (const char* event :
            { "connect", "call.offered", "call.withdrawn", "call.updated", "sync.required" })
            QTest::newRow(event) << QString::fromLatin1(event);
    }
    void everyEventRefreshes()
    {
        QFETCH(QString, event);
        startSettled(snapshot({}));
        Q_EMIT channel()->changes(event);
        // One fetch from start and one from the event.
        QCOMPARE(m_api->fetches, 2);
    }

    // At 19999 ms the tick has not fired; at 20000 ms it starts fetch 2; a further 20 s after that
    // fetch settles starts fetch 3.
    void refreshesEvery20Seconds()
    {
        startSettled(snapshot({}));
        m_clock->advance(19999ms);
        QCOMPARE(m_api->fetches, 1);
        m_clock->advance(1ms);
        QCOMPARE(m_api->fetches, 2);
        m_api->succeed(snapshot({}));
        QTRY_VERIFY(m_api->settled());
        m_clock->advance(20s);
        QCOMPARE(m_api->fetches, 3);
    }

    void announcesTheNewestNewPendingCallOnce()
    {
        // A fixed raise time, 24 * 20000 hours after the clock epoch. The calls below are ordered
        // by minute offsets from it.
        const Timestamp t = Timestamp { std::chrono::hours(24 * 20000) };
        startSettled(snapshot({ callOf("a", CallStatus::pending, t),
            callOf("b", CallStatus::pending, t), callOf("c", CallStatus::accepted, t) }));
        // The first snapshot only reports a change, even though it holds two pending calls.
        QCOMPARE(m_log, QStringList { "changed" });

        // Runs one refresh round with the given calls and returns what it logged, or a marker line
        // if the fetch never settled, so that the comparison fails readably.
        const auto next = [this](std::vector<Call> calls) {
            m_log.clear();
            m_controller->refresh();
            m_api->succeed(snapshot(std::move(calls)));
            if (!QTest::qWaitFor([this] { return m_api->settled(); }))
                return QStringList { "the fetch never ended" };
            return m_log;
        };
        // Two new ones: only the one raised last; a new call that is not pending is not one.
        QCOMPARE(
            next({ callOf("a", CallStatus::pending, t), callOf("d", CallStatus::pending, t + 1min),
                callOf("e", CallStatus::pending, t + 2min),
                callOf("f", CallStatus::accepted, t + 3min) }),
            (QStringList { "changed", "new e" }));
        // d and e were already seen pending, so neither is announced. The disappearance of a is
        // only a change.
        QCOMPARE(next({ callOf("d", CallStatus::pending, t + 1min),
                     callOf("e", CallStatus::pending, t + 2min) }),
            QStringList { "changed" });
        // Seen in another status and pending again: not new.
        QCOMPARE(next({ callOf("d", CallStatus::accepted, t + 1min) }), QStringList { "changed" });
        // d was seen as accepted in the previous snapshot, so pending again does not make it new.
        QCOMPARE(next({ callOf("d", CallStatus::pending, t + 1min) }), QStringList { "changed" });
        // Gone from one snapshot and pending in the next: new again.
        QCOMPARE(next({}), QStringList { "changed" });
        // The empty snapshot cleared what had been seen, so d counts as new again.
        QCOMPARE(next({ callOf("d", CallStatus::pending, t + 1min) }),
            (QStringList { "changed", "new d" }));
        // Raised at the same moment: the first listed.
        QCOMPARE(next({ callOf("g", CallStatus::pending, t + 5min),
                     callOf("h", CallStatus::pending, t + 5min) }),
            (QStringList { "changed", "new g" }));
    }

    // A failed first fetch does not count as the first snapshot. The next success is still treated
    // as first: it announces nothing and clears the error.
    void theFirstSnapshotAnnouncesNothingEvenAfterAFailure()
    {
        start();
        m_api->fail(std::make_exception_ptr(ConnectionError("reset")));
        QTRY_VERIFY(m_api->settled());
        QVERIFY(m_controller->error());
        m_controller->refresh();
        m_api->succeed(snapshot({ callOf("a", CallStatus::pending, {}) }));
        QTRY_VERIFY(m_api->settled());
        QVERIFY(!m_log.contains("new a"));
        QVERIFY(!m_controller->error());
    }

    // Four kinds of failure, one of them not from the app's error types, must all be handled the
    // same way.
    void failureKeepsTheSnapshotAndEndsTheRound_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::newRow("refused") << std::make_exception_ptr(ApiException(401, "HTTP_401", ""));
        QTest::newRow("time-out") << std::make_exception_ptr(TimeoutError("slow"));
        QTest::newRow("malformed") << std::make_exception_ptr(RecordError("shape"));
        QTest::newRow("not even an Error") << std::make_exception_ptr(std::runtime_error("odd"));
    }
    // The round fails with an event arriving mid-fetch. No extra fetch follows, only one changed
    // is logged, the error is set and calls from the earlier snapshot stay. A later event then
    // fetches again, and the success clears the error.
    void failureKeepsTheSnapshotAndEndsTheRound()
    {
        QFETCH(std::exception_ptr, failure);
        startSettled(snapshot({ callOf("a", CallStatus::pending, {}) }));
        m_log.clear();

        m_controller->refresh();
        Q_EMIT channel()->changes("call.updated");
        m_api->fail(failure);
        QTRY_VERIFY(m_api->settled());
        QTest::qWait(0);
        // The event that came meanwhile is not honoured: the next tick or event tries again.
        QCOMPARE(m_api->fetches, 2);
        QCOMPARE(m_log, QStringList { "changed" });
        QVERIFY(m_controller->error());
        QCOMPARE(idsOf(m_controller->data()->calls), QStringList { "a" });

        Q_EMIT channel()->changes("call.updated");
        QCOMPARE(m_api->fetches, 3);
        m_api->succeed(snapshot({ callOf("a", CallStatus::pending, {}) }));
        QTRY_VERIFY(m_api->settled());
        QVERIFY(!m_controller->error());
    }

    // The check at 60 s runs 60 s after start. Call times are truncated to microseconds to match
    // Timestamp. "almost" is 9 min 59 s old and stays under the 10-minute threshold. "late" is
    // exactly 10 min old and counts, so the bound is inclusive. "taken" is accepted, so even at an
    // hour old it is never late.
    void lateCalls()
    {
        start();
        // The check runs 60 s after start, with the clock there.
        const Timestamp atCheck
            = std::chrono::time_point_cast<std::chrono::microseconds>(m_clock->now() + 60s);
        m_api->succeed(snapshot({ callOf("almost", CallStatus::pending, atCheck - 9min - 59s),
            callOf("late", CallStatus::pending, atCheck - 10min),
            callOf("taken", CallStatus::accepted, atCheck - 1h) }));
        QTRY_VERIFY(m_api->settled());
        QVERIFY(m_log.filter("late").isEmpty());

        // One millisecond before the check, nothing is reported.
        m_clock->advance(59999ms);
        QVERIFY(m_log.filter("late").isEmpty());
        m_clock->advance(1ms);
        QCOMPARE(m_log.filter("late"), QStringList { "late: late" });
        // Reported again every minute for as long as it stays late, with all that are.
        m_clock->advance(60s);
        QCOMPARE(m_log.filter("late"), (QStringList { "late: late", "late: almost,late" }));
    }

    // A call raised at start is 1 min old at the check, well under 10 min. No lateCalls signal is
    // emitted and late() is empty.
    void noLateReportWhileNothingIsLate()
    {
        start();
        m_api->succeed(snapshot({ callOf("new", CallStatus::pending,
            std::chrono::time_point_cast<std::chrono::microseconds>(m_clock->now())) }));
        QTRY_VERIFY(m_api->settled());
        m_clock->advance(60s);
        QVERIFY(m_log.filter("late").isEmpty());
        QCOMPARE(m_controller->late().size(), size_t(0));
    }

    // After dispose, the in-flight fetch's result is not applied. No signal fires, data stays
    // null, and 120 s of ticks start no fetch.
    void disposeDuringAFetchChangesNothing()
    {
        start();
        m_controller->dispose();
        m_api->succeed(snapshot({ callOf("a", CallStatus::pending, {}) }));
        QTRY_VERIFY(m_api->settled());
        m_clock->advance(120s);
        // The channel went with the dispose: no event can come any more.
        QVERIFY(!channel());
        QTest::qWait(0);
        QVERIFY(m_log.isEmpty());
        QVERIFY(!m_controller->data());
        QCOMPARE(m_api->fetches, 1);
    }

    // Each change of the channel's connected state emits changed.
    void channelStateIsPassedOn()
    {
        startSettled(snapshot({}));
        m_log.clear();
        Q_EMIT channel()->connected(true);
        QVERIFY(m_controller->connected());
        Q_EMIT channel()->connected(false);
        QVERIFY(!m_controller->connected());
        QCOMPARE(m_log, (QStringList { "changed", "changed" }));
    }

    // The server ended the channel (a refused token, a restart): it never comes back by
    // itself, so the next tick opens a new one.
    void anEndedChannelIsReplacedAtTheNextTick()
    {
        // One entry per channel the factory has made so far.
        startSettled(snapshot({}));
        QCOMPARE(m_channels, QStringList { "http://127.0.0.1:1 tok" });
        Q_EMIT channel()->connected(true);
        Q_EMIT channel()->refused();
        // The tick both fetches (fetch 2) and opens a second channel. The new channel has not
        // connected yet, so the controller reports disconnected.
        m_clock->advance(20s);
        QCOMPARE(m_channels.size(), 2);
        QVERIFY(!m_controller->connected());
        m_api->succeed(snapshot({}));
        QTRY_VERIFY(m_api->settled());
        // channel() now points to the new channel, and its event starts fetch 3.
        Q_EMIT channel()->changes("connect");
        QCOMPARE(m_api->fetches, 3);
    }

    // A controller that was made but not started neither fetches nor opens a channel, whatever the
    // clock does.
    void nothingStartsBeforeStart()
    {
        makeController();
        m_clock->advance(120s);
        QTest::qWait(0);
        QCOMPARE(m_api->fetches, 0);
        QVERIFY(m_channels.isEmpty());
    }

private:
    // The factory records each URL and token and keeps a pointer to the latest channel, so
    // channel() always reaches the one the controller currently uses.
    void makeController()
    {
        // Channels to a port nobody listens on, on a clock that never moves: the test plays
        // their streams by hand.
        auto makeRealtime = [this](const QString& baseUrl, const QString& token) {
            m_channels << baseUrl + QLatin1Char(' ') + token;
            // Each channel shares the fixed random source and its own clock, which the tests never
            // advance.
            auto realtime = std::make_unique<Realtime>(baseUrl, token, *m_channelClock, m_random);
            m_realtime = realtime.get();
            return realtime;
        };
        m_controller = std::make_unique<BoardController>(*m_api, makeRealtime, *m_clock);
        connect(
            m_controller.get(), &BoardController::changed, this, [this] { m_log << "changed"; });
        connect(m_controller.get(), &BoardController::newCall, this,
            [this](const Call& call) { m_log << QStringLiteral("new ") + call.id; });
        connect(m_controller.get(), &BoardController::lateCalls, this,
            [this](const std::vector<Call>& calls) {
                m_log << QStringLiteral("late: ") + idsOf(calls).join(QLatin1Char(','));
            });
    }
    void start()
    {
        makeController();
        m_controller->start();
    }
    // Completes the first fetch and flushes queued work, so each test starts from a settled board
    // with one fetch made.
    void startSettled(BoardData first)
    {
        start();
        m_api->succeed(std::move(first));
        QTRY_VERIFY(m_api->settled());
        QTest::qWait(0);
    }
    Realtime* channel() const { return m_realtime.data(); }

    // Signals in the order they arrived: "changed", "new <id>" or "late: <ids>".
    QStringList m_log;
    // One "baseUrl token" entry per channel the factory created.
    QStringList m_channels;
    // Fixed 0.5 value handed to every channel.
    FixedRandom m_random { { 0.5 } };
    std::unique_ptr<ScriptedApi> m_api;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualClock> m_channelClock;
    QPointer<Realtime> m_realtime;
    std::unique_ptr<BoardController> m_controller;
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::BoardControllerTest)
#include "board_controller_test.moc"
