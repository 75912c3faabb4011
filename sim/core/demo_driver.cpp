#include "core/demo_driver.h"

namespace kestrolan::sim {

namespace {

constexpr auto waitBeforeAccept = std::chrono::seconds(8);
constexpr qint64 stepMs = 5000;

} // namespace

DemoDriver::DemoDriver(Engine& engine, SimClock& clock, QString forkliftId, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_clock(clock)
    , m_forkliftId(std::move(forkliftId))
{
    m_sinceStep.start();
    connect(&m_timer, &QTimer::timeout, this, &DemoDriver::tick);
    m_timer.start(1000);
}

void DemoDriver::tick()
{
    try {
        if (const auto job = m_engine.callHeldBy(m_forkliftId)) {
            if (m_sinceStep.elapsed() < stepMs)
                return;
            const bool picked = job->status == CallStatus::arrived;
            m_engine.forkliftAct(m_forkliftId, job->id,
                picked ? QStringLiteral("complete") : QStringLiteral("arrive"));
            m_sinceStep.restart();
            return;
        }
        for (const Call& call : m_engine.pendingCalls()) {
            if (m_clock.now() - call.createdAt >= waitBeforeAccept) {
                m_engine.forkliftAct(m_forkliftId, call.id, QStringLiteral("accept"));
                m_sinceStep.restart();
                return;
            }
        }
    } catch (const ApiError&) {
        // Someone else was quicker; the next tick looks again.
        m_sinceStep.restart();
    }
}

} // namespace kestrolan::sim
