/*
 * Runs the simulator clock as a linear map from real system time: an anchor instant plus the real
 * time since a real anchor, scaled by the rate, unless a frozen instant overrides it. setRate and
 * setFrozen re-anchor through startAt first, so the reported time never jumps. The free functions
 * format, parse and bound timestamps by local day.
 */
#include "core/clock.h"

#include <QDateTime>
#include <QTimeZone>

namespace kestrolan::sim {

using namespace std::chrono;

namespace {

Micros realNow()
{
    return time_point_cast<microseconds>(system_clock::now());
}

} // namespace

SimClock::SimClock()
    : m_anchor(realNow())
    , m_realAnchor(m_anchor)
{
}

Micros SimClock::now() const
{
    if (m_frozen)
        return *m_frozen;
    // Real time is held as a double so a fractional rate scales it; e.g. 2 s real at rate 60 gives
    // 120 s simulated.
    const duration<double, std::micro> real = realNow() - m_realAnchor;
    return m_anchor + duration_cast<microseconds>(real * m_rate);
}

void SimClock::startAt(Micros instant)
{
    m_anchor = instant;
    m_realAnchor = realNow();
    if (m_frozen)
        m_frozen = instant;
}

void SimClock::setRate(double rate)
{
    // Re-anchoring at the current simulated instant makes only later time run at the new rate; a
    // frozen clock ignores the rate, so it needs no re-anchor.
    if (!m_frozen)
        startAt(now());
    m_rate = rate;
}

void SimClock::setFrozen(bool frozen)
{
    if (frozen && !m_frozen) {
        m_frozen = now();
    } else if (!frozen && m_frozen) {
        const Micros held = *m_frozen;
        m_frozen.reset();
        startAt(held);
    }
}

void SimClock::advance(microseconds by)
{
    if (m_frozen)
        *m_frozen += by;
    else
        m_anchor += by;
}

QString formatTimestamp(Micros instant)
{
    const auto secs = floor<seconds>(instant);
    const auto fraction = (instant - secs).count();
    // The fraction is in microseconds and is padded to six digits, e.g. 5 µs prints as ".000005".
    const QDateTime dt
        = QDateTime::fromSecsSinceEpoch(secs.time_since_epoch().count(), QTimeZone::utc());
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('.')
        + QString::number(fraction).rightJustified(6, QLatin1Char('0')) + QLatin1Char('Z');
}

std::optional<Micros> parseTimestamp(const QString& text)
{
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    return Micros(milliseconds(dt.toMSecsSinceEpoch()));
}

Micros startOfLocalDay(Micros instant)
{
    const auto ms = duration_cast<milliseconds>(instant.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    const QDateTime midnight = local.date().startOfDay();
    return Micros(milliseconds(midnight.toMSecsSinceEpoch()));
}

} // namespace kestrolan::sim
