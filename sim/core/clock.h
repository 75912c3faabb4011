#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace kestrolan::sim {

using Micros = std::chrono::sys_time<std::chrono::microseconds>;

// The simulator's notion of "now". Tests start it at a chosen instant, freeze it, and move
// it forward, so that lateness, today's figures and lockouts need no real waiting. It may also
// run faster than real time, so that a soak of minutes goes through hours of a plant's day.
class SimClock {
public:
    SimClock();

    Micros now() const;
    void startAt(Micros instant);
    void setFrozen(bool frozen);
    bool frozen() const { return m_frozen.has_value(); }
    void advance(std::chrono::microseconds by);
    // Simulated seconds a real second; from now on, without a jump.
    void setRate(double rate);
    double rate() const { return m_rate; }

private:
    // "now" is `m_anchor` plus the real time since `m_realAnchor`, times the rate.
    Micros m_anchor;
    Micros m_realAnchor;
    double m_rate = 1.0;
    std::optional<Micros> m_frozen;
};

// ISO 8601 in UTC with six fraction digits, the way the server writes every timestamp.
QString formatTimestamp(Micros instant);
std::optional<Micros> parseTimestamp(const QString& text);

// Midnight of the local day that holds `instant`: "today" for the day's figures.
Micros startOfLocalDay(Micros instant);

} // namespace kestrolan::sim
