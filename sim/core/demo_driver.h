#pragma once

#include "core/engine.h"

#include <QObject>
#include <QTimer>

namespace kestrolan::sim {

// A forklift that works calls by itself, so that a demo shows calls moving without a driver:
// it takes the most urgent call once it has waited a little (leaving real drivers a chance),
// then arrives and finishes a few seconds apart. Its seconds are the simulator's clock's, so a
// fast clock makes a busy plant and a frozen one holds it still.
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
    Micros m_lastStep;
};

} // namespace kestrolan::sim
