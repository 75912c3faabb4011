#include "calls/call_queue.h"
#include "calls/send_call.h"
#include "errors/errors.h"
#include "platform/clock.h"
#include "support/fake_api.h"
#include "test_runner.h"

#include <QTest>

using namespace std::chrono_literals;

namespace kestrolan {

using test::FakeApi;

namespace {

QCoro::Task<bool> listedAtOnce()
{
    co_return true;
}

const QString type = QStringLiteral("waste");

// The sends and repeats of one press that the network loses, until the call waits.
constexpr auto allRepeats = 7s;

} // namespace

class CallQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_api = std::make_unique<FakeApi>();
        m_clock = std::make_unique<ManualClock>();
        m_probes.clear();
        m_events.clear();
        m_queue = std::make_unique<CallQueue>(
            *m_api, *m_clock,
            [this] {
                m_probes << m_clock->steadyNow().time_since_epoch();
                // A probe is a request like any other: answered when the server is up.
                if (!m_api->unreachable)
                    m_queue->serverAnswered();
            },
            [] { return listedAtOnce(); });
        connect(m_queue.get(), &CallQueue::sent, this,
            [this](const QString& t) { m_events << QStringLiteral("sent ") + t; });
        connect(m_queue.get(), &CallQueue::failed, this,
            [this](const QString& t, const std::exception_ptr& failure) {
                m_events << QStringLiteral("failed ") + t;
                m_failure = failure;
            });
        connect(m_queue.get(), &CallQueue::dropped, this,
            [this](const QString& t) { m_events << QStringLiteral("dropped ") + t; });
    }
    void cleanup()
    {
        m_queue.reset();
        m_api.reset();
    }

    // Lost on every repeat, the press waits instead of failing, and goes again with its own id
    // once the server answers, however that is learnt.
    void aLostCallWaitsAndGoesAgainWithItsId_data()
    {
        QTest::addColumn<QString>("back");
        QTest::newRow("a probe is answered") << "probe";
        QTest::newRow("another request is answered") << "answered";
    }
    void aLostCallWaitsAndGoesAgainWithItsId()
    {
        QFETCH(QString, back);
        waitingPress();
        QCOMPARE(m_events, QStringList());
        QVERIFY(m_queue->stateOf(type) == CallQueue::State::waiting);
        QCOMPARE(m_queue->requestIdOf(type), std::optional(QStringLiteral("press-1")));

        m_api->unreachable = false;
        if (back == QLatin1String("probe"))
            m_clock->advance(CallQueue::firstProbe);
        else
            m_queue->serverAnswered();
        QTRY_COMPARE(m_events, QStringList { "sent waste" });
        QCOMPARE(m_api->created.size(), std::size_t(5));
        for (const FakeApi::Created& created : m_api->created) {
            QCOMPARE(created.requestId, QStringLiteral("press-1"));
            QCOMPARE(created.target, std::optional(QStringLiteral("dock")));
        }
        QVERIFY(!m_queue->stateOf(type));
        // Nothing is left armed: no probe, no expiry.
        QVERIFY(!m_clock->nextDue());
    }

    // While nothing answers, the probes come further apart, up to a minute.
    void probesBackOff()
    {
        waitingPress();
        const auto start = m_clock->steadyNow().time_since_epoch();
        m_clock->advance(5min);
        QList<std::chrono::milliseconds> pauses;
        auto last = start;
        for (const auto& probe : std::as_const(m_probes)) {
            pauses << std::chrono::duration_cast<std::chrono::milliseconds>(probe - last);
            last = probe;
        }
        const QList<std::chrono::milliseconds> expected { 5s, 10s, 20s, 40s, 60s, 60s, 60s };
        QCOMPARE(pauses, expected);
        QCOMPARE(m_api->created.size(), std::size_t(4));
    }

    void aRefusalIsFinal_data()
    {
        QTest::addColumn<bool>("afterWaiting");
        QTest::newRow("at once") << false;
        QTest::newRow("when sent again after waiting") << true;
    }
    void aRefusalIsFinal()
    {
        QFETCH(bool, afterWaiting);
        if (afterWaiting) {
            waitingPress();
            m_api->unreachable = false;
        }
        m_api->failNext(QStringLiteral("createCall"),
            std::make_exception_ptr(
                ApiException(403, QStringLiteral("OPERATOR_REQUIRED"), QStringLiteral("who"))));
        if (afterWaiting)
            m_queue->serverAnswered();
        else
            m_queue->send(type, QStringLiteral("press-1"), QStringLiteral("dock"));
        QTRY_COMPARE(m_events, QStringList { "failed waste" });
        QVERIFY(isRefusal(m_failure, QLatin1StringView("OPERATOR_REQUIRED")));
        QVERIFY(!m_queue->stateOf(type));
        const std::size_t sent = m_api->created.size();
        m_queue->serverAnswered();
        m_clock->advance(CallQueue::keepFor);
        QCOMPARE(m_api->created.size(), sent);
    }

    // A withdrawn call is never made: taken back while it waits it is not sent again; taken
    // back while its repeat is on the way, a call the server made is cancelled at once.
    void aWithdrawnCallIsNotMade_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("while it waits") << "waiting" << QStringList {};
        QTest::newRow("on the way, lost again") << "lost" << QStringList {};
        QTest::newRow("on the way, made") << "made" << QStringList { "made-press-1:cancel" };
    }
    void aWithdrawnCallIsNotMade()
    {
        QFETCH(QString, when);
        QFETCH(QStringList, actions);
        waitingPress();
        if (when == QLatin1String("waiting")) {
            m_queue->withdraw(type);
        } else {
            m_api->unreachable = when == QLatin1String("lost");
            m_api->held = { QStringLiteral("createCall") };
            m_queue->serverAnswered();
            QTRY_COMPARE(m_api->created.size(), std::size_t(5));
            QVERIFY(m_queue->stateOf(type) == CallQueue::State::sending);
            m_queue->withdraw(type);
            m_api->held.clear();
            m_api->release();
            // A lost request still has its repeats, which might make the call after all.
            m_clock->advance(allRepeats);
        }
        QTRY_VERIFY(!m_queue->stateOf(type));
        QCOMPARE(m_events, QStringList());
        const std::size_t sent = m_api->created.size();
        m_api->unreachable = false;
        m_queue->serverAnswered();
        m_clock->advance(CallQueue::keepFor);
        QTRY_COMPARE(m_api->actions, actions);
        QCOMPARE(m_api->created.size(), sent);
    }

    // Ten minutes after the press a call still waiting is dropped, and says so once.
    void droppedAfterTenMinutes()
    {
        waitingPress();
        m_clock->advance(CallQueue::keepFor - allRepeats - 1ms);
        QVERIFY(m_queue->stateOf(type) == CallQueue::State::waiting);
        QCOMPARE(m_events, QStringList());
        m_clock->advance(1ms);
        QCOMPARE(m_events, QStringList { "dropped waste" });
        QVERIFY(!m_queue->stateOf(type));
        QVERIFY(!m_clock->nextDue());
        m_api->unreachable = false;
        m_queue->serverAnswered();
        QCOMPARE(m_api->created.size(), std::size_t(4));
    }

    // One call a type: a second press of a type on its way asks nothing.
    void oneCallAType()
    {
        m_api->held = { QStringLiteral("createCall") };
        m_queue->send(type, QStringLiteral("press-1"), std::nullopt);
        m_queue->send(type, QStringLiteral("press-2"), std::nullopt);
        m_queue->send(QStringLiteral("other"), QStringLiteral("press-3"), std::nullopt);
        QCOMPARE(m_api->created.size(), std::size_t(2));
        QCOMPARE(m_queue->requestIdOf(type), std::optional(QStringLiteral("press-1")));
        m_api->release();
        QTRY_COMPARE(m_events.size(), 2);
    }

    // The session ends: what waits is forgotten without a word, and nothing more is taken.
    void clearForgetsEverything()
    {
        waitingPress();
        m_queue->clear();
        QVERIFY(!m_queue->stateOf(type));
        QVERIFY(!m_clock->nextDue());
        m_api->unreachable = false;
        m_queue->send(type, QStringLiteral("press-2"), std::nullopt);
        m_queue->serverAnswered();
        QCOMPARE(m_api->created.size(), std::size_t(4));
        QCOMPARE(m_events, QStringList());
    }

private:
    // A press while the server is down, lost on every repeat.
    void waitingPress()
    {
        m_api->unreachable = true;
        m_queue->send(type, QStringLiteral("press-1"), QStringLiteral("dock"));
        QVERIFY(m_queue->stateOf(type) == CallQueue::State::sending);
        m_clock->advance(allRepeats);
        QTRY_VERIFY(m_queue->stateOf(type) == CallQueue::State::waiting);
        QCOMPARE(m_api->created.size(), std::size_t(4));
        m_probes.clear();
    }

    std::unique_ptr<FakeApi> m_api;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<CallQueue> m_queue;
    QList<std::chrono::nanoseconds> m_probes;
    QStringList m_events;
    std::exception_ptr m_failure;
};

} // namespace kestrolan

KESTROLAN_TEST_MAIN(kestrolan::CallQueueTest)
#include "call_queue_test.moc"
