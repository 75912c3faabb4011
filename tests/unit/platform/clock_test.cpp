/*
 * Checks the test clock and the random sources. A manual clock fires its timers only when it is
 * advanced, and in time order, and now() reads each timer's due time while that timer's handler
 * runs. Handlers may restart, stop or destroy timers in the middle of an advance, and a timer that
 * outlives its clock does nothing. A fixed random source replays its list and then repeats the
 * last value, while the system source stays in [0, 1).
 */
#include "platform/clock.h"
#include "test_runner.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace kestrolan {

class ClockTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dueTimersFireInTimeOrderAndTimeFollows()
    {
        ManualClock clock;
        const Clock::TimePoint start = clock.now();
        QStringList log;
        auto late = clock.createTimer();
        auto early = clock.createTimer();
        auto periodic = clock.createTimer();
        auto stamp = [&](const char* name) {
            // The inner lambda copies name, because stamp's argument is gone once stamp returns;
            // clock, start and log are taken by reference and outlive every handler.
            return [&, name] {
                log << QStringLiteral("%1@%2")
                           .arg(QLatin1String(name))
                           .arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                               clock.now() - start)
                                    .count());
            };
        };
        connect(late.get(), &Timer::timeout, this, stamp("late"));
        connect(early.get(), &Timer::timeout, this, stamp("early"));
        connect(periodic.get(), &Timer::timeout, this, stamp("tick"));
        late->start(250ms);
        early->start(100ms);
        periodic->start(100ms, Timer::Mode::periodic);

        clock.advance(99ms);
        QVERIFY(log.isEmpty());
        // At 99 ms nothing has fired, and the earliest timers are due 1 ms later.
        QCOMPARE(clock.nextDue(), std::optional { 1ms });
        // This advance runs to 300 ms. Early and the first tick share 100 ms and fire in the order
        // they were started. Late falls between the second and third tick, and a timer due exactly
        // at the end point still fires.
        clock.advance(201ms);
        QCOMPARE(
            log, (QStringList { "early@100", "tick@100", "tick@200", "late@250", "tick@300" }));
        QCOMPARE(clock.now() - start, 300ms);
        QVERIFY(!early->isActive());
        QVERIFY(periodic->isActive());
    }

    void handlersMayRearmStopOrDeleteTimers()
    {
        ManualClock clock;
        int ticks = 0;
        auto rearming = clock.createTimer();
        auto victim = clock.createTimer();
        connect(rearming.get(), &Timer::timeout, this, [&] {
            // The handler fires at 10, 20 and 30 ms. Victim is destroyed on the first call, so its
            // 15 ms never comes, and later resets of the now empty pointer do nothing.
            if (++ticks < 3)
                rearming->start(10ms);
            victim.reset();
        });
        rearming->start(10ms);
        victim->start(15ms);
        clock.advance(1s);
        QCOMPARE(ticks, 3);
        QVERIFY(!clock.nextDue());
    }

    void stoppedTimersAndTimersOutlivingTheClockStayQuiet()
    {
        std::unique_ptr<Timer> orphan;
        {
            ManualClock clock;
            orphan = clock.createTimer();
            int fired = 0;
            connect(orphan.get(), &Timer::timeout, this, [&] { ++fired; });
            orphan->start(10ms);
            orphan->stop();
            clock.advance(1s);
            QCOMPARE(fired, 0);
        }
        // Once the clock is gone, starting the timer leaves it inactive.
        orphan->start(10ms);
        QVERIFY(!orphan->isActive());
    }

    void fixedRandomRepeatsItsLastValue()
    {
        FixedRandom random({ 0.1, 0.9 });
        QCOMPARE(random.next(), 0.1);
        QCOMPARE(random.next(), 0.9);
        QCOMPARE(random.next(), 0.9);
    }

    void systemRandomStaysInItsRange()
    {
        for (int i = 0; i < 1000; ++i) {
            const double value = RandomSource::system().next();
            QVERIFY(value >= 0.0 && value < 1.0);
        }
    }
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::ClockTest)
#include "clock_test.moc"
