#pragma once

#include "core/engine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace kestrolan::sim {

// A forklift that works calls by itself, so that a demo shows calls moving without a driver:
// it takes the most urgent call once it has waited a little (leaving real drivers a chance),
// then arrives and finishes a few seconds apart.
class DemoDriver : public QObject {
    Q_OBJECT
public:
    DemoDriver(Engine& engine, SimClock& clock, QString forkliftId, QObject* parent = nullptr);

private:
    void tick();

    Engine& m_engine;
    SimClock& m_clock;
    QString m_forkliftId;
    QTimer m_timer;
    QElapsedTimer m_sinceStep;
};

} // namespace kestrolan::sim
