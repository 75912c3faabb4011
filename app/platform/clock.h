#pragma once

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace kestrolan {

// A timer whose time base belongs to a `Clock`. Restarting an active timer re-arms it.
class Timer : public QObject {
    Q_OBJECT
public:
    enum class Mode { singleShot, periodic };

    using QObject::QObject;
    virtual void start(std::chrono::milliseconds interval, Mode mode = Mode::singleShot) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();
};

// Time for everything that waits or shows "how long ago": tests use `ManualClock` and never
// sleep through real delays.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using SteadyPoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // The wall clock: for what is shown and compared with the server's times.
    virtual TimePoint now() const = 0;
    // A reading that only moves forward: for measuring how long something took, which a wall
    // clock set back at power-on would lengthen.
    virtual SteadyPoint steadyNow() const = 0;
    virtual std::unique_ptr<Timer> createTimer() = 0;

    // The wall clock with QTimer-driven timers. Stateless, so sharing it keeps nothing for
    // tests to reset.
    static Clock& system();
};

// Numbers in [0, 1) for jitter and the like.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;

    static RandomSource& system();
};

class ManualTimer;

// Time stands still until `advance`, which fires every timer that falls due on the way, in
// the order of their due times (then in the order they were armed).
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint { std::chrono::hours { 24 * 19723 } });
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    TimePoint now() const override { return m_now + m_wallShift; }
    SteadyPoint steadyNow() const override { return SteadyPoint { m_now.time_since_epoch() }; }
    std::unique_ptr<Timer> createTimer() override;
    void advance(std::chrono::milliseconds duration);
    // Sets the wall clock forward or back, as a time service does; timers and the steady
    // reading go on unmoved.
    void shiftWallClock(std::chrono::milliseconds shift) { m_wallShift += shift; }
    // How long until the soonest active timer falls due; none when nothing is armed.
    std::optional<std::chrono::milliseconds> nextDue() const;

private:
    friend class ManualTimer;
    TimePoint m_now;
    std::chrono::milliseconds m_wallShift { 0 };
    std::vector<ManualTimer*> m_timers;
    quint64 m_sequence = 0;
};

// Hands out the values it was given, repeating the last one.
class FixedRandom final : public RandomSource {
public:
    explicit FixedRandom(std::vector<double> values);
    double next() override;
    void setValues(std::vector<double> values);

private:
    std::vector<double> m_values;
    std::size_t m_index = 0;
};

} // namespace kestrolan
