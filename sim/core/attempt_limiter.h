#pragma once

#include "core/clock.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kestrolan::sim {

// Counts failed credential checks per key (a peer address, a device). Once `maxFailures`
// fall within `window`, the key is locked until the oldest of them leaves the window; a
// locked key is refused even with the right credentials, so guessing gains nothing.
class AttemptLimiter {
public:
    AttemptLimiter(int maxFailures, std::chrono::minutes window);
    bool locked(const QString& key, Micros now);
    void failed(const QString& key, Micros now);
    void succeeded(const QString& key) { m_failures.remove(key); }
    void clear() { m_failures.clear(); }

private:
    void forgetOld(const QString& key, Micros now);

    int m_maxFailures;
    std::chrono::minutes m_window;
    QHash<QString, QList<Micros>> m_failures;
};

} // namespace kestrolan::sim
