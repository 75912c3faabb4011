/*
 * Measures how the calls controller reacts to realtime change events from a scripted socket.io
 * server. Rig wires a Realtime channel to the server and hands it, with a TimedApi, to a
 * CallsController. It starts the controller and waits until it has connected, the channel has
 * emitted one changes signal and no fetch is pending, then zeroes the counters. eventBurst sends a
 * burst of identical call.updated messages and counts the fetches they cost at a given fetch
 * latency. eventToNotification times each single message from its sending to the controller's
 * changed signal. Both turn Qt's event loop through spinUntil, so the server, channel, controller
 * and fetches all run on the calling thread.
 */
#include "api/api_client.h"
#include "api/realtime.h"
#include "calls/calls_controller.h"
#include "platform/clock.h"
#include "support/socket_io_test_server.h"

#include <QCoreApplication>
#include <QCoroTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace kestrolan {
namespace {

// Answers every fetch after `latency`, standing in for a device API on the local network.
class TimedApi : public ApiClient {
public:
    // Every call raises fetches and inFlight at once, but inFlight drops only after the sleep
    // resumes, so inFlight == 0 means no fetch is still pending; the result is always an empty
    // list.
    QCoro::Task<std::vector<Call>> activeCalls() override
    {
        ++fetches;
        ++inFlight;
        // With zero latency the coroutine never suspends, so inFlight is back to zero before the
        // caller resumes.
        if (latency > 0ms)
            co_await QCoro::sleepFor(latency);
        --inFlight;
        co_return std::vector<Call> {};
    }

    std::chrono::milliseconds latency { 0 };
    int fetches = 0;
    int inFlight = 0;
};

// Runs the event loop until `done` holds; false after five seconds without it.
template <typename Condition> bool spinUntil(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Sleeps while there is nothing to do, but wakes at least every 10 ms so the condition and
        // the deadline are rechecked.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// A started controller connected to the scripted server, its first fetches done.
struct Rig {
    explicit Rig(std::chrono::milliseconds fetchLatency)
    {
        api.latency = fetchLatency;
        // The raw pointer is taken before ownership moves into the controller, so the rig can
        // still connect to and count the channel's signals.
        auto realtime = std::make_unique<Realtime>(server.baseUrl(), "bench");
        channel = realtime.get();
        QObject::connect(channel, &Realtime::changes, channel, [this] { ++events; });
        controller = std::make_unique<CallsController>(api, std::move(realtime), nullptr, [] {});
        QObject::connect(controller.get(), &CallsController::changed, controller.get(),
            [this] { ++notifications; });
        controller->start();
        // The second wait runs only if the first succeeded; clearing fetches and events afterwards
        // means each measurement counts only what its own messages cause.
        ready = spinUntil([this] { return controller->connected() && events == 1; })
            && spinUntil([this] { return api.inFlight == 0; });
        api.fetches = 0;
        events = 0;
    }

    test::ScriptedSocketIoServer server;
    TimedApi api;
    Realtime* channel = nullptr;
    std::unique_ptr<CallsController> controller;
    int events = 0;
    int notifications = 0;
    bool ready = false;
};

void eventBurst(benchmark::State& state)
{
    // range(0) is the burst size and range(1) the fetch latency in milliseconds, as the Args lists
    // below give them.
    const int burst = int(state.range(0));
    int worstFetches = 0;
    double totalFetches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh rig each iteration, built with the clock paused, so connecting and the first
        // fetches are never timed and no state carries over between bursts.
        Rig rig(std::chrono::milliseconds { state.range(1) });
        if (!rig.ready) {
            state.SkipWithError("the controller did not connect");
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < burst; ++i)
            rig.server.send(QStringLiteral("42[\"call.updated\",{\"id\":\"c1\"}]"));
        // Done when the channel has seen every message and no fetch is pending; fetches then holds
        // what the whole burst cost, so fewer fetches than messages means several messages shared
        // one fetch.
        if (!spinUntil([&] { return rig.events == burst && rig.api.inFlight == 0; })) {
            state.SkipWithError("the burst did not arrive");
            return;
        }
        state.PauseTiming();
        worstFetches = std::max(worstFetches, rig.api.fetches);
        totalFetches += rig.api.fetches;
        // Disposed with the clock paused so teardown is not timed.
        rig.controller->dispose();
        state.ResumeTiming();
    }
    state.counters["fetches_mean"] = totalFetches / double(state.iterations());
    state.counters["fetches_max"] = worstFetches;
}

void eventToNotification(benchmark::State& state)
{
    // One rig serves every iteration; with manual time only the span from sending to notification
    // is reported.
    Rig rig(0ms);
    if (!rig.ready) {
        state.SkipWithError("the controller did not connect");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        const int before = rig.notifications;
        const auto sent = std::chrono::steady_clock::now();
        rig.server.send(QStringLiteral("42[\"call.updated\",{\"id\":\"c1\"}]"));
        // Waiting for the fetch to finish as well leaves none in flight when the next iteration
        // sends.
        if (!spinUntil([&] { return rig.notifications > before && rig.api.inFlight == 0; })) {
            state.SkipWithError("no notification");
            return;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - sent;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    // Picks index floor(share × n), capped at n − 1: with 200 samples, 0.5 gives index 100 and
    // 0.99 gives index 198; with one sample both give index 0.
    const auto at = [&](double share) {
        return micros[std::min(micros.size() - 1, std::size_t(share * double(micros.size())))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}

} // namespace
} // namespace kestrolan

// Burst size, then the fetch's latency in milliseconds.
BENCHMARK(kestrolan::eventBurst)
    ->Args({ 1000, 1 })
    ->Args({ 1000, 5 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(kestrolan::eventToNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The Qt application must exist before any benchmark runs, since the rigs, signals and timers all
// depend on its event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
