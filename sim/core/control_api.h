#pragma once

#include "core/engine.h"
#include "core/realtime_server.h"
#include "core/traffic.h"

#include <optional>

namespace kestrolan::sim {

// The tests' handle on the simulator under /sim/: what was sent, faults to inject, the
// realtime channel, the clock, and administrator-side changes.
class ControlApi {
public:
    ControlApi(Engine& engine, Traffic& traffic, RealtimeServer& realtime, SimClock& clock)
        : m_engine(engine)
        , m_traffic(traffic)
        , m_realtime(realtime)
        , m_clock(clock)
    {
    }
    HttpReply handle(const HttpRequest& request);

private:
    HttpReply route(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    // One handler a first path segment; none of them answers a request it does not know.
    std::optional<HttpReply> state(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    std::optional<HttpReply> requests(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    std::optional<HttpReply> faults(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    std::optional<HttpReply> realtime(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    std::optional<HttpReply> clock(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    std::optional<HttpReply> reset(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    std::optional<HttpReply> calls(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    std::optional<HttpReply> devices(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    std::optional<HttpReply> sync(
        const HttpRequest& request, const QStringList& parts, const nlohmann::json& body);
    Json clockJson() const;

    Engine& m_engine;
    Traffic& m_traffic;
    RealtimeServer& m_realtime;
    SimClock& m_clock;
};

} // namespace kestrolan::sim
