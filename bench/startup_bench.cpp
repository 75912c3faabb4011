// How fast the client starts and how light it sits, against a bare Qt Widgets window (one
// label, same Qt, same machine): the two programs alternate, each pinned to core 0, on an X
// server of the bench's own. For each run: the time from starting the process to the first
// drawing in a window it mapped (the X Damage extension, the same for both), the peak and the
// resident memory and the CPU time after five seconds. The client runs on the connect screen
// and, paired with the simulator, on the location, forklift and board screens.
//
// Usage: scripts/in-session build/bin/startup_bench [RUNS] [SCREEN]
//   RUNS a screen (7 by default); SCREEN one of connect, location, forklift and board (all four
//   by default).

#include "support/proc_status.h"
#include "support/real_client.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace kestrolan::bench {
namespace {

constexpr auto settleTime = 5s;

struct Figures {
    double firstFrameMs = 0;
    double peakMb = 0;
    double residentMb = 0;
    double cpuMs = 0;
};

// Starts a program and gives its figures `settleTime` after; none when it drew nothing or, for
// the client, showed another screen than `expected`.
std::optional<Figures> measure(
    const std::function<std::unique_ptr<RunningProgram>()>& start, const ClientScreen* expected)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    const auto program = start();
    if (!program)
        return std::nullopt;
    const qint64 rest = std::chrono::milliseconds(settleTime).count() - sinceStart.elapsed();
    if (rest > 0)
        QThread::msleep(ulong(rest));
    const QString pid = QString::number(program->pid());
    const Figures figures { program->firstFrameMs(), statusMb(pid, "VmHWM"), statusMb(pid, "VmRSS"),
        cpuMs(program->pid()) };
    if (expected && !RealClientRig::shows(*program, *expected, 0ms))
        return std::nullopt;
    return figures;
}

struct Spread {
    double median, least, most;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return { median, values.front(), values.back() };
}

void report(
    const char* screen, const std::vector<Figures>& bare, const std::vector<Figures>& client)
{
    struct Metric {
        const char* name;
        double Figures::*field;
    };
    constexpr Metric metrics[] = {
        { "first frame ms", &Figures::firstFrameMs },
        { "peak RSS MB", &Figures::peakMb },
        { "RSS MB at 5 s", &Figures::residentMb },
        { "CPU ms in 5 s", &Figures::cpuMs },
    };
    std::printf("\n%s (%zu runs each)\n", screen, client.size());
    std::printf(
        "%-16s %26s %26s %8s\n", "", "bare: median (min-max)", "client: median (min-max)", "ratio");
    for (const Metric& metric : metrics) {
        std::vector<double> b, c;
        for (const Figures& f : bare)
            b.push_back(f.*metric.field);
        for (const Figures& f : client)
            c.push_back(f.*metric.field);
        const Spread sb = spread(b);
        const Spread sc = spread(c);
        std::printf("%-16s %9.1f (%6.1f-%6.1f) %9.1f (%6.1f-%6.1f) %7.2fx\n", metric.name,
            sb.median, sb.least, sb.most, sc.median, sc.least, sc.most,
            sb.median > 0 ? sc.median / sb.median : 0.0);
    }
    std::fflush(stdout);
}

} // namespace
} // namespace kestrolan::bench

int main(int argc, char** argv)
{
    using namespace kestrolan::bench;
    RealClientRig rig(argc, argv, RealClientRig::Plant::demo);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    const std::vector<ClientScreen> screens = screensNamed(argc > 2 ? argv[2] : nullptr);
    if (runs <= 0 || screens.empty()) {
        std::fprintf(stderr, "usage: %s [RUNS] [connect|location|forklift|board]\n", argv[0]);
        return 2;
    }
    if (!rig.ready())
        return 1;
    std::printf("Start-up on %s, %d alternating runs a screen, both programs on core 0\n",
        qPrintable(rig.displayName()), runs);

    for (const ClientScreen& screen : screens) {
        if (!rig.prepare(screen))
            return 1;
        std::vector<Figures> bare, client;
        for (int i = 0; i < runs; ++i) {
            const auto b = measure([&rig] { return rig.startBareWindow(); }, nullptr);
            const auto k = measure([&rig] { return rig.startClient(); }, &screen);
            if (!b || !k) {
                std::fprintf(
                    stderr, "%s: a run drew nothing or showed another screen\n", screen.name);
                return 1;
            }
            bare.push_back(*b);
            client.push_back(*k);
        }
        report(screen.name, bare, client);
    }
    return 0;
}
