/*
 * Drives one forklift from a timer: each tick either advances the call it holds or accepts the
 * first pending call that has waited long enough, with every wait measured on the simulator clock.
 */
#include "core/demo_driver.h"

#include <algorithm>

namespace kestrolan::sim {

namespace {

constexpr auto waitBeforeAccept = std::chrono::seconds(8);
constexpr auto stepTime = std::chrono::seconds(5);

} // namespace

DemoDriver::DemoDriver(Engine& engine, SimClock& clock, QString forkliftId, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_clock(clock)
    , m_forkliftId(std::move(forkliftId))
    , m_lastStep(m_clock.now())
{
    // The interval is fixed from the rate at construction, so a later setRate changes step timing
    // but not how often ticks come.
    connect(&m_timer, &QTimer::timeout, this, &DemoDriver::tick);
    // A look every simulated second, but not more often than a busy plant needs.
    m_timer.start(std::max(20, int(1000 / m_clock.rate())));
}

void DemoDriver::tick()
{
    try {
        if (const auto job = m_engine.callHeldBy(m_forkliftId)) {
            // Steps on a held job come at least five simulated seconds apart, counted from the
            // last action.
            if (m_clock.now() - m_lastStep < stepTime)
                return;
            const bool picked = job->status == CallStatus::arrived;
            m_engine.forkliftAct(m_forkliftId, job->id,
                picked ? QStringLiteral("complete") : QStringLiteral("arrive"));
            m_lastStep = m_clock.now();
            return;
        }
        // pendingCalls is sorted by priority, then age, so the call taken is the most urgent one
        // that has waited eight seconds.
        for (const Call& call : m_engine.pendingCalls()) {
            if (m_clock.now() - call.createdAt >= waitBeforeAccept) {
                m_engine.forkliftAct(m_forkliftId, call.id, QStringLiteral("accept"));
                m_lastStep = m_clock.now();
                return;
            }
        }
    } catch (const ApiError&) {
        // Someone else was quicker; the next tick looks again.
        m_lastStep = m_clock.now();
    }
}

} // namespace kestrolan::sim
