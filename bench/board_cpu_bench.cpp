// The CPU a board client costs while it animates and while nothing moves: the real shell,
// paired as a board with the simulator, shown at 1920×1080 offscreen with the system clock;
// the process's user and system time over a window of real time, as a share of one core, and
// how many frames a second the plan drew meanwhile. The demo plant with one forklift under way,
// the large plant with its 150 open calls (stations waiting, forklifts running), and the demo
// plant with nothing open.
//
// Usage: board_cpu_bench [SECONDS]   (60 by default; 5 checks that it works)

#include "integration/support/simulator.h"
#include "screens/board/plan_view.h"
#include "support/demo_plant.h"
#include "support/live_client.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace kestrolan {
namespace {

std::chrono::microseconds cpuTime()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

// Counts the paint events the plan receives: its frames.
class FrameCounter : public QObject {
public:
    using QObject::QObject;
    int frames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        frames += event->type() == QEvent::Paint;
        return false;
    }
};

// One measurement: a simulator serving `facility`, a board client shown and settled, then
// the window. False when the board screen never came.
bool measure(const char* what, const QString& facility, std::chrono::seconds window)
{
    test::Simulator sim({ QStringLiteral("--facility"), facility });
    if (sim.address().isEmpty()) {
        std::fprintf(stderr, "%s: the simulator did not start\n", what);
        return false;
    }
    const bench::LiveClient client(
        sim, DeviceKind::board, QStringLiteral("Benchmark board"), QSize(1920, 1080));
    if (!client.waitForScreen(QStringLiteral("boardScreen"), 30s)) {
        std::fprintf(stderr, "%s: the board screen did not appear\n", what);
        return false;
    }
    // The first snapshot, the plan image and the first full frame come and go.
    bench::runFor(3s);

    auto* plan = client.screen()->findChild<PlanView*>();
    FrameCounter counter;
    if (plan)
        plan->installEventFilter(&counter);
    QElapsedTimer wall;
    const auto cpuBefore = cpuTime();
    wall.start();
    bench::runFor(window);
    const double cpuSeconds = double((cpuTime() - cpuBefore).count()) / 1e6;
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;

    std::printf("%-10s %6.2f %% of one core over %.1f s, %5.1f plan frames a second (plan %s)\n",
        what, 100.0 * cpuSeconds / wallSeconds, wallSeconds, counter.frames / wallSeconds,
        !plan                   ? "not on the board screen"
            : plan->animating() ? "animating"
                                : "still");
    return true;
}

} // namespace
} // namespace kestrolan

int main(int argc, char** argv)
{
    const kestrolan::bench::LiveApplication app(argc, argv);

    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    const QTemporaryDir dir;
    // A forklift on its way with a load for the hazardous goods store: its dashes run.
    const nlohmann::json onItsWay = nlohmann::json::array({ {
        { "location", "loc-paint-booth-1" },
        { "callType", "ct-hazmat" },
        { "target", "loc-hazmat-store" },
        { "status", "accepted" },
        { "forklift", "fl-06" },
        { "ageMinutes", 3 },
    } });
    const QString large = qEnvironmentVariable("KESTROLAN_SOURCE_DIR")
        + QStringLiteral("/sim/facilities/large.json");
    const bool ok
        = kestrolan::measure("demo",
              kestrolan::bench::demoPlantWith(dir, QStringLiteral("moving.json"), onItsWay),
              std::chrono::seconds(seconds))
        && kestrolan::measure("large", large, std::chrono::seconds(seconds))
        && kestrolan::measure("still",
            kestrolan::bench::demoPlantWith(
                dir, QStringLiteral("still.json"), nlohmann::json::array()),
            std::chrono::seconds(seconds));
    return ok ? 0 : 1;
}
