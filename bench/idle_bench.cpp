// What the client costs when nothing happens: its CPU time over a window of real time on each
// screen of a plant with no open call, sitting still, and on the work screens again while the
// simulator sends it an event every 100 ms that changes nothing (a call "updated", so each one
// is a fetch that brings back what is already shown). The client runs as installed, pinned to
// core 0 on an X server of the bench's own; its resident memory is read at the end.
//
// Usage: scripts/in-session build/bin/idle_bench [SECONDS] [SCREEN]
//   SECONDS a window (60 by default); SCREEN one of connect, location, forklift and board (all
//   four by default).

#include "support/proc_status.h"
#include "support/real_client.h"

#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <functional>

using namespace std::chrono_literals;

namespace kestrolan::bench {
namespace {

// After the first frame: the first fetches, the channel's handshake and the screen's entrance.
constexpr auto warmUp = 10s;
constexpr auto eventInterval = 100ms;

// A share of one core, in per cent.
double coreShare(double cpuMs, std::chrono::milliseconds window)
{
    return 100.0 * cpuMs / double(window.count());
}

// The client's CPU time over `window` while `during` is called every `eventInterval` (never
// when null).
double cpuOver(const RunningProgram& client, std::chrono::milliseconds window,
    const std::function<void()>& during = {})
{
    const double before = cpuMs(client.pid());
    if (!during)
        QThread::msleep(ulong(window.count()));
    QElapsedTimer clock;
    clock.start();
    for (auto next = eventInterval; during && next <= window; next += eventInterval) {
        during();
        if (const qint64 rest = next.count() - clock.elapsed(); rest > 0)
            QThread::msleep(ulong(rest));
    }
    return cpuMs(client.pid()) - before;
}

} // namespace
} // namespace kestrolan::bench

int main(int argc, char** argv)
{
    using namespace kestrolan::bench;
    RealClientRig rig(argc, argv, RealClientRig::Plant::quiet);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    const std::vector<ClientScreen> screens = screensNamed(argc > 2 ? argv[2] : nullptr);
    if (seconds <= 0 || screens.empty()) {
        std::fprintf(stderr, "usage: %s [SECONDS] [connect|location|forklift|board]\n", argv[0]);
        return 2;
    }
    if (!rig.ready())
        return 1;
    const std::chrono::milliseconds window = std::chrono::seconds(seconds);
    std::printf("Idle on %s, %d s a window after %lld s of warm-up, the client on core 0\n",
        qPrintable(rig.displayName()), seconds,
        static_cast<long long>(std::chrono::seconds(warmUp).count()));
    std::printf(
        "%-10s %12s %22s %14s\n", "screen", "still", "an event every 100 ms", "RSS at the end");

    const QByteArray unchanged = R"({"event":"call.updated","data":{}})";
    for (const ClientScreen& screen : screens) {
        if (!rig.prepare(screen))
            return 1;
        const auto client = rig.startClient();
        if (!client || !RealClientRig::shows(*client, screen, 20s)) {
            std::fprintf(stderr, "%s: the client did not show its screen\n", screen.name);
            return 1;
        }
        QThread::sleep(std::chrono::seconds(warmUp).count());
        const double still = cpuOver(*client, window);
        // Only a paired device has a realtime channel to send events on.
        QString events = QStringLiteral("-");
        if (screen.kind) {
            int refused = 0;
            const double busy = cpuOver(*client, window, [&] {
                if (rig.simulator().control(QStringLiteral("/realtime/emit"), unchanged) != 200)
                    ++refused;
            });
            if (refused) {
                std::fprintf(stderr, "%s: the simulator refused %d events\n", screen.name, refused);
                return 1;
            }
            events = QStringLiteral("%1 %").arg(coreShare(busy, window), 0, 'f', 3);
        }
        std::printf("%-10s %10.3f %% %22s %11.1f MB\n", screen.name, coreShare(still, window),
            qPrintable(events), statusMb(QString::number(client->pid()), "VmRSS"));
        std::fflush(stdout);
    }
    return 0;
}
