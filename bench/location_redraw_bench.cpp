/*
 * Measures the CPU a location screen costs per realtime event. A fake API serves a fixed list of
 * calls. Each benchmark iteration stands for one event: the controller refreshes from the fake
 * API, and pending events are processed so the screen repaints. The CPU time per iteration is then
 * scaled to a share of one core at a fixed event rate. Argument 0 refreshes an unchanged list;
 * argument 1 flips one call between pending and accepted each time.
 */
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "screens/location/location_screen.h"
#include "server/server_config.h"
#include "support/fake_api.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace kestrolan {
namespace {

// Only a scaling factor for the reported counter; nothing is timed at this rate.
constexpr int eventsPerSecond = 10;

// A station at 1280×720 with eight call types and twelve calls in its list, as a busy line
// has them; each event makes the controller fetch the list and the screen draw what changed.
struct Station {
    // Calls `i % 3 == 0` (0, 3, 6, 9) are at this station's location and the rest are elsewhere.
    // Call types cycle through type-0 to type-7, matching the eight types the device offers.
    Station()
    {
        for (int i = 0; i < 12; ++i) {
            Call call;
            call.id = QStringLiteral("call-%1").arg(i);
            call.callTypeId = QStringLiteral("type-%1").arg(i % 8);
            call.callTypeName = QStringLiteral("Empty pallets %1").arg(i);
            call.callTypeColor = QStringLiteral("#2E7D32");
            call.locationId = i % 3 ? QStringLiteral("elsewhere") : QStringLiteral("here");
            call.locationName = QStringLiteral("Press line %1").arg(i);
            api.active.push_back(call);
        }
        DeviceMe me;
        me.deviceId = QStringLiteral("d1");
        me.name = QStringLiteral("Station");
        me.locationId = QStringLiteral("here");
        me.locationName = QStringLiteral("Press line 1");
        for (int i = 0; i < 8; ++i) {
            CallType type;
            type.id = QStringLiteral("type-%1").arg(i);
            type.name = QStringLiteral("Call type %1").arg(i);
            type.color = QStringLiteral("#1565C0");
            me.callTypes.push_back(type);
        }
        // The realtime channel is only constructed; the benchmark stands in for its events by
        // calling refresh directly.
        controller = std::make_unique<CallsController>(
            api,
            std::make_unique<Realtime>(
                QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t"), clock, random),
            nullptr, [] {}, clock);
        // Refreshing before the screen is built means the screen starts from the full list.
        QCoro::waitFor(controller->refresh());
        screen = std::make_unique<LocationScreen>(
            me, controller.get(), [] {}, []() -> QCoro::Task<> { co_return; }, serverConfig, clock);
        screen->resize(1280, 720);
        screen->show();
        settle();
    }

    // A fixed three rounds, so events posted while earlier events are handled (updates and the
    // repaints they cause) are delivered too.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Members are built in declaration order and destroyed in reverse. serverConfig reads
    // preferences and installDir, so those come first. The screen is declared after the
    // controller, so it is destroyed while the controller still exists.
    QTemporaryDir installDir;
    MemoryPreferences preferences;
    ServerConfig serverConfig { preferences, installDir.path() };
    ManualClock clock;
    FixedRandom random { { 0.5 } };
    test::FakeApi api;
    std::unique_ptr<CallsController> controller;
    std::unique_ptr<LocationScreen> screen;
};

// The share of one core that `eventsPerSecond` such events cost, from the process's CPU time.
void eventStream(benchmark::State& state)
{
    // Read once, so the whole loop runs in one mode.
    const bool changing = state.range(0) != 0;
    Station station;
    // std::clock counts processor time used by the whole process, not wall time, so waiting does
    // not count.
    const std::clock_t start = std::clock();
    bool accepted = false;
    for (auto _ : state) {
        if (changing) {
            accepted = !accepted;
            // call-5's location is elsewhere (5 % 3 is 2). Each iteration toggles its status and
            // forklift, so every refresh brings a changed list.
            Call& moving = station.api.active[5];
            moving.status = accepted ? CallStatus::accepted : CallStatus::pending;
            moving.forkliftName
                = accepted ? std::optional<QString>(QStringLiteral("FL-3")) : std::nullopt;
        }
        QCoro::waitFor(station.controller->refresh());
        Station::settle();
    }
    // For example, 1000 iterations using 0.5 s of CPU give 0.5 ms an event, and 100 × 10 × 0.5 /
    // 1000 = 0.5 % of one core.
    const double cpuSeconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["core_pct_at_10_per_s"]
        = 100.0 * eventsPerSecond * cpuSeconds / double(state.iterations());
}

} // namespace
} // namespace kestrolan

// 0: every event brings the list already shown; 1: one call changes its state each time.
BENCHMARK(kestrolan::eventStream)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The variable must be set before QApplication is constructed, because the platform plugin is
// chosen then; this lets the screen show without a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
