/*
 * Provides the real clock, timer and random source, plus a manual clock whose timers fire only
 * inside `advance`. Each `ManualTimer` registers in its clock's list and removes itself when
 * destroyed. A clock that dies first clears their back pointers, so neither side is left pointing
 * at a freed object. The firing order comes from the due time, then from the sequence number each
 * timer takes from the clock when it is armed.
 */
#include "platform/clock.h"

#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

namespace kestrolan {

namespace {

class SystemTimer final : public Timer {
public:
    SystemTimer()
    {
        // Precise timing keeps millisecond accuracy instead of the coarse default's ±5 %.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Q_EMIT timeout(); });
    }

    void start(std::chrono::milliseconds interval, Mode mode) override
    {
        m_timer.setSingleShot(mode == Mode::singleShot);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
    SteadyPoint steadyNow() const override { return std::chrono::steady_clock::now(); }
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<SystemTimer>(); }
};

class SystemRandom final : public RandomSource {
public:
    double next() override { return QRandomGenerator::global()->generateDouble(); }
};

} // namespace

Clock& Clock::system()
{
    // A function-local static, created on first use and shared by every caller.
    static SystemClock clock;
    return clock;
}

RandomSource& RandomSource::system()
{
    static SystemRandom random;
    return random;
}

class ManualTimer final : public Timer {
public:
    explicit ManualTimer(ManualClock* clock)
        : m_clock(clock)
    {
    }
    ~ManualTimer() override
    {
        // A timer that outlives its clock has a null pointer and skips this.
        if (m_clock)
            std::erase(m_clock->m_timers, this);
    }

    void start(std::chrono::milliseconds interval, Mode mode) override
    {
        if (!m_clock)
            return;
        // A negative interval becomes zero: due at once, so it fires on the next `advance`, even
        // one of zero.
        m_interval = std::max(interval, std::chrono::milliseconds::zero());
        m_mode = mode;
        m_due = m_clock->m_now + m_interval;
        // Each arming takes a fresh sequence, so a restarted timer sorts after timers armed
        // earlier for the same due time.
        m_sequence = ++m_clock->m_sequence;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    // Called by the clock when the timer falls due.
    void fire()
    {
        if (m_mode == Mode::singleShot) {
            m_active = false;
        } else {
            // A zero period would fire forever within one advance.
            m_due += std::max(m_interval, std::chrono::milliseconds { 1 });
            m_sequence = ++m_clock->m_sequence;
        }
        Q_EMIT timeout();
    }

    ManualClock* m_clock;
    Clock::TimePoint m_due;
    std::chrono::milliseconds m_interval {};
    Mode m_mode = Mode::singleShot;
    quint64 m_sequence = 0;
    bool m_active = false;
};

ManualClock::ManualClock(TimePoint start)
    : m_now(start)
{
}

ManualClock::~ManualClock()
{
    for (ManualTimer* timer : m_timers)
        timer->m_clock = nullptr;
}

std::unique_ptr<Timer> ManualClock::createTimer()
{
    auto timer = std::make_unique<ManualTimer>(this);
    m_timers.push_back(timer.get());
    return timer;
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    const TimePoint end = m_now + duration;
    for (;;) {
        // Search afresh after each firing: a handler may create, re-arm or delete timers.
        ManualTimer* next = nullptr;
        for (ManualTimer* timer : m_timers) {
            // A timer due exactly at the end fires in this advance; one due later waits for the
            // next.
            if (!timer->m_active || timer->m_due > end)
                continue;
            if (!next || timer->m_due < next->m_due
                || (timer->m_due == next->m_due && timer->m_sequence < next->m_sequence))
                next = timer;
        }
        if (!next)
            break;
        // Time never moves backwards, even for a timer whose due lies before now.
        m_now = std::max(m_now, next->m_due);
        next->fire();
    }
    // Time lands on the end after the last firing, also when nothing was due.
    m_now = end;
}

std::optional<std::chrono::milliseconds> ManualClock::nextDue() const
{
    std::optional<std::chrono::milliseconds> soonest;
    for (const ManualTimer* timer : m_timers) {
        if (!timer->m_active)
            continue;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(timer->m_due - m_now);
        if (!soonest || left < *soonest)
            soonest = left;
    }
    return soonest;
}

FixedRandom::FixedRandom(std::vector<double> values)
    : m_values(std::move(values))
{
}

double FixedRandom::next()
{
    // With no values it gives the midpoint.
    if (m_values.empty())
        return 0.5;
    // Past the end the index keeps growing but the last value repeats: {0.1, 0.9} gives 0.1, 0.9,
    // 0.9, …
    const double value = m_values[std::min(m_index, m_values.size() - 1)];
    ++m_index;
    return value;
}

void FixedRandom::setValues(std::vector<double> values)
{
    m_values = std::move(values);
    m_index = 0;
}

} // namespace kestrolan
