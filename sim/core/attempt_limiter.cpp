/*
 * Counts failures per key within a sliding window of time: a key is locked once it has at least
 * maxFailures recent ones. Each call first drops that key's old failures.
 */
#include "core/attempt_limiter.h"

namespace kestrolan::sim {

AttemptLimiter::AttemptLimiter(int maxFailures, std::chrono::minutes window)
    : m_maxFailures(maxFailures)
    , m_window(window)
{
}

void AttemptLimiter::forgetOld(const QString& key, Micros now)
{
    auto it = m_failures.find(key);
    if (it == m_failures.end())
        return;
    // A failure exactly one window old already counts as gone.
    it->removeIf([&](Micros at) { return at <= now - m_window; });
    // An emptied key is erased, so the map holds only keys with recent failures.
    if (it->isEmpty())
        m_failures.erase(it);
}

bool AttemptLimiter::locked(const QString& key, Micros now)
{
    forgetOld(key, now);
    return m_failures.value(key).size() >= m_maxFailures;
}

void AttemptLimiter::failed(const QString& key, Micros now)
{
    forgetOld(key, now);
    m_failures[key].append(now);
}

} // namespace kestrolan::sim
