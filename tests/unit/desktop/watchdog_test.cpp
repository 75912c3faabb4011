#include "desktop/watchdog.h"
#include "test_runner.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace kestrolan {

namespace {

// What the watchdog would have ended the program with; it reports from its own thread.
struct Ending {
    std::mutex mutex;
    std::optional<Watchdog::Hang> hang;

    std::optional<Watchdog::Hang> seen()
    {
        const std::lock_guard lock(mutex);
        return hang;
    }
};

// The steady clock, or the steady clock moved on by whatever the test adds.
std::atomic<std::chrono::milliseconds::rep> clockAhead { 0 };

Watchdog::Clock::time_point movedClock()
{
    return Watchdog::Clock::now() + std::chrono::milliseconds(clockAhead.load());
}

} // namespace

class WatchdogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endsOnlyAUiThreadSilentForTheLimit_data()
    {
        QTest::addColumn<int>("blockMs");
        QTest::addColumn<int>("clockJumpMs");
        QTest::addColumn<bool>("ends");
        QTest::newRow("silent past the limit") << 1500 << 0 << true;
        QTest::newRow("busy in bursts shorter than the limit") << 200 << 0 << false;
        // Suspended: the UI thread and the watcher stood still together while the clock ran on.
        QTest::newRow("the machine slept") << 200 << 3600 * 1000 << false;
    }

    void endsOnlyAUiThreadSilentForTheLimit()
    {
        QFETCH(int, blockMs);
        QFETCH(int, clockJumpMs);
        QFETCH(bool, ends);
        constexpr auto limit = 600ms;
        clockAhead = 0;
        Ending ending;
        int pings = 0;
        const Watchdog watchdog(
            limit,
            [&pings]() {
                ++pings;
                return QStringLiteral("forkliftScreen");
            },
            [&ending](const Watchdog::Hang& hang) {
                const std::lock_guard lock(ending.mutex);
                ending.hang = hang;
            },
            &movedClock);
        QTRY_VERIFY(pings > 0);

        // Five bursts that each keep the UI thread from its events.
        for (int burst = 0; burst < 5 && !ending.seen(); ++burst) {
            clockAhead += clockJumpMs;
            std::this_thread::sleep_for(std::chrono::milliseconds(blockMs));
            QTest::qWait(50);
        }
        QTest::qWait(int(limit.count()) / 2);

        const std::optional<Watchdog::Hang> hang = ending.seen();
        QCOMPARE(hang.has_value(), ends);
        if (hang) {
            QCOMPARE(hang->screen, QStringLiteral("forkliftScreen"));
            QVERIFY2(hang->silence >= limit && hang->silence < limit + 400ms,
                qPrintable(QString::number(hang->silence.count())));
        }
    }
};

} // namespace kestrolan

KESTROLAN_TEST_GUILESS_MAIN(kestrolan::WatchdogTest)
#include "watchdog_test.moc"
