#pragma once

#include "platform/clock.h"

namespace kestrolan::bench {

// A wall clock that runs `rate` times faster than real time from `start`, in step with the
// simulator's --clock-rate: ages, lateness and the day's turn come at the simulated pace.
// Timers and the steady reading stay real, so the network's own timing (pings, time-outs,
// retries) is what a terminal on a line sees.
class PacedClock final : public Clock {
public:
    PacedClock(TimePoint start, double rate)
        : m_start(start)
        , m_realStart(Clock::system().steadyNow())
        , m_rate(rate)
    {
    }

    TimePoint now() const override
    {
        const std::chrono::duration<double, std::micro> real
            = Clock::system().steadyNow() - m_realStart;
        return m_start
            + std::chrono::duration_cast<std::chrono::system_clock::duration>(real * m_rate);
    }
    SteadyPoint steadyNow() const override { return Clock::system().steadyNow(); }
    std::unique_ptr<Timer> createTimer() override { return Clock::system().createTimer(); }

private:
    TimePoint m_start;
    SteadyPoint m_realStart;
    double m_rate;
};

} // namespace kestrolan::bench
