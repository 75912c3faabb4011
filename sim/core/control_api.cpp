/*
 * Serves the simulator's control endpoints. handle answers non-loopback peers with a 404, parses
 * the body once, drops the leading path segment and hands the rest to route, which picks a member
 * handler by the next segment. A handler returns nullopt for a method or action it does not serve,
 * and route turns that into a 404. ApiError and nlohmann type errors thrown anywhere below become
 * error replies in handle. The handlers act on the engine, traffic recorder, realtime server and
 * clock, which are held by reference and not owned.
 */
#include "core/control_api.h"

#include "core/body_fields.h"

#include <map>
#include <optional>

namespace kestrolan::sim {

namespace {

std::optional<QStringList> deviceList(const nlohmann::json& body)
{
    // An absent, null or non-object body gives no list: sync then uses every device id, and the
    // realtime calls get nullopt as it is.
    if (!body.is_object() || !body.contains("deviceIds") || body["deviceIds"].is_null())
        return std::nullopt;
    if (!body["deviceIds"].is_array())
        throw validationFailed(QStringLiteral("deviceIds must be an array of texts."));
    QStringList ids;
    for (const auto& id : body["deviceIds"]) {
        if (!id.is_string())
            throw validationFailed(QStringLiteral("deviceIds must be an array of texts."));
        ids.append(QString::fromStdString(id.get<std::string>()));
    }
    return ids;
}

const Json ok { { "ok", true } };

// How many times a control request is carried out: its "count", 1 when absent.
int countOf(const nlohmann::json& body)
{
    constexpr int most = 100000;
    // body.value throws a JSON type error when count is not a number, which handle turns into a
    // 400; a non-object body counts once.
    const int count = body.is_object() ? body.value("count", 1) : 1;
    if (count < 1 || count > most)
        throw validationFailed(QStringLiteral("count must be 1 to 100000."));
    return count;
}

} // namespace

HttpReply ControlApi::handle(const HttpRequest& request)
{
    // The control API can read the device password and rewrite the server's state: it
    // answers only on this machine, whatever address the simulator listens on.
    if (!request.peer.isLoopback())
        return HttpReply::error(
            404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such endpoint."));
    try {
        // Null stands for an empty or whitespace body; parsing with exceptions off returns a
        // discarded value on bad JSON instead of throwing.
        nlohmann::json body = nullptr;
        if (!request.body.trimmed().isEmpty()) {
            body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_discarded())
                throw validationFailed(QStringLiteral("The request body is not valid JSON."));
        }
        QStringList parts = request.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Drops the leading segment, so a path such as /sim/clock is routed on "clock".
        parts.removeFirst();
        return route(request, parts, body);
    } catch (const ApiError& e) {
        return HttpReply::error(e.status, e.code, e.message);
    } catch (const nlohmann::json::exception&) {
        return HttpReply::error(400, QStringLiteral("VALIDATION_FAILED"),
            QStringLiteral("A value has the wrong type."));
    }
}

Json ControlApi::clockJson() const
{
    return { { "now", str(formatTimestamp(m_clock.now())) }, { "frozen", m_clock.frozen() } };
}

HttpReply ControlApi::route(
    const HttpRequest& request, const QStringList& parts, const nlohmann::json& body)
{
    using Handler = std::optional<HttpReply> (ControlApi::*)(
        const HttpRequest&, const QStringList&, const nlohmann::json&);
    // Built once on first use; it maps each first segment to a member-function pointer that is
    // called on this object.
    static const std::map<QString, Handler> handlers {
        { QStringLiteral("state"), &ControlApi::state },
        { QStringLiteral("requests"), &ControlApi::requests },
        { QStringLiteral("faults"), &ControlApi::faults },
        { QStringLiteral("realtime"), &ControlApi::realtime },
        { QStringLiteral("clock"), &ControlApi::clock },
        { QStringLiteral("reset"), &ControlApi::reset },
        { QStringLiteral("calls"), &ControlApi::calls },
        { QStringLiteral("devices"), &ControlApi::devices },
        { QStringLiteral("sync"), &ControlApi::sync },
    };
    // parts.value(0) gives an empty text for an empty path, which matches no handler.
    const auto handler = handlers.find(parts.value(0));
    if (handler != handlers.end()) {
        if (std::optional<HttpReply> reply = (this->*handler->second)(request, parts, body))
            return *std::move(reply);
    }
    return HttpReply::error(
        404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such control endpoint."));
}

std::optional<HttpReply> ControlApi::state(
    const HttpRequest& request, const QStringList&, const nlohmann::json&)
{
    if (request.method != "GET")
        return std::nullopt;
    Json state = m_engine.snapshot();
    state["devicePassword"] = str(m_engine.devicePassword());
    state["realtime"] = m_realtime.sessions();
    state["clock"] = clockJson();
    return HttpReply::json(200, state);
}

std::optional<HttpReply> ControlApi::requests(
    const HttpRequest& request, const QStringList&, const nlohmann::json&)
{
    if (request.method == "DELETE") {
        m_traffic.clearLog();
        return HttpReply::json(200, ok);
    }
    // Every method other than DELETE reads the log; a missing or non-numeric since becomes 0
    // through toLongLong.
    const qint64 since = request.query().queryItemValue(QStringLiteral("since")).toLongLong();
    return HttpReply::json(200, Json { { "requests", m_traffic.log(since) } });
}

std::optional<HttpReply> ControlApi::faults(
    const HttpRequest& request, const QStringList&, const nlohmann::json& body)
{
    // Methods other than POST and DELETE only list; all three reply with the fault list as it then
    // stands.
    if (request.method == "POST")
        m_traffic.addFault(Fault::fromJson(body));
    else if (request.method == "DELETE")
        m_traffic.clearFaults();
    return HttpReply::json(200, Json { { "faults", m_traffic.faults() } });
}

std::optional<HttpReply> ControlApi::realtime(
    const HttpRequest& request, const QStringList& parts, const nlohmann::json& body)
{
    const QByteArray& method = request.method;
    const QString action = parts.value(1);
    // Only a bare GET lists sessions; every action is a POST under realtime/<action>.
    if (method == "GET" && action.isEmpty())
        return HttpReply::json(200, Json { { "sessions", m_realtime.sessions() } });
    if (method != "POST")
        return std::nullopt;
    if (action == QLatin1String("drop")) {
        m_realtime.dropAll();
        return HttpReply::json(200, ok);
    }
    if (action == QLatin1String("refuse")) {
        // refuse defaults to true; when refusing, a text message is used if given and a fixed one
        // otherwise, and a non-object body is searched as an empty object.
        const bool refuse = body.is_object() ? body.value("refuse", true) : true;
        m_realtime.setRefusal(refuse
                ? std::optional(
                    optionalField(body.is_object() ? body : nlohmann::json::object(), "message")
                        .value_or(QStringLiteral("Connections are refused")))
                : std::nullopt);
        return HttpReply::json(200, ok);
    }
    if (action == QLatin1String("disconnect")) {
        m_realtime.disconnectDevices(deviceList(body));
        return HttpReply::json(200, ok);
    }
    if (action == QLatin1String("emit")) {
        requireObject(body);
        const QString event = requiredField(body, "event");
        // data is forwarded as its serialized JSON, whatever its type; without it the payload is
        // an empty object.
        const QByteArray data = body.contains("data")
            ? QByteArray::fromStdString(body["data"].dump())
            : QByteArray("{}");
        // e.g. count 3 delivers the same event three times to the same devices.
        const int count = countOf(body);
        for (int i = 0; i < count; ++i)
            m_realtime.deliver(deviceList(body), event, data);
        return HttpReply::json(200, ok);
    }
    return std::nullopt;
}

std::optional<HttpReply> ControlApi::clock(
    const HttpRequest& request, const QStringList&, const nlohmann::json& body)
{
    if (request.method == "POST") {
        requireObject(body);
        if (const auto set = optionalField(body, "set")) {
            const auto instant = parseTimestamp(*set);
            if (!instant)
                throw validationFailed(QStringLiteral("set must be an ISO 8601 date-time."));
            m_clock.startAt(*instant);
        }
        // frozen is applied after set, so set together with frozen true holds the clock at the set
        // instant; advance comes last and moves either the held or the running time.
        if (body.contains("frozen"))
            m_clock.setFrozen(body["frozen"].get<bool>());
        if (body.contains("advanceSeconds"))
            m_clock.advance(
                std::chrono::microseconds(qint64(body["advanceSeconds"].get<double>() * 1e6)));
    }
    return HttpReply::json(200, clockJson());
}

std::optional<HttpReply> ControlApi::reset(
    const HttpRequest& request, const QStringList&, const nlohmann::json&)
{
    if (request.method != "POST")
        return std::nullopt;
    // Resets the engine, drops every fault and lifts any refusal, but leaves the request log and
    // open realtime sessions as they are.
    m_engine.reset();
    m_traffic.clearFaults();
    m_realtime.setRefusal(std::nullopt);
    return HttpReply::json(200, ok);
}

std::optional<HttpReply> ControlApi::calls(
    const HttpRequest& request, const QStringList&, const nlohmann::json& body)
{
    if (request.method != "POST")
        return std::nullopt;
    // A crowded facility in one request: the same call raised `count` times.
    Json raised;
    // count is checked before any call is raised; only the last raised call is returned, so count
    // 5 creates five calls and replies with the fifth.
    const int count = countOf(body);
    for (int i = 0; i < count; ++i)
        raised = m_engine.raiseCall(body);
    return HttpReply::json(201, raised);
}

std::optional<HttpReply> ControlApi::devices(
    const HttpRequest& request, const QStringList& parts, const nlohmann::json& body)
{
    if (request.method != "POST")
        return std::nullopt;
    // "devices" alone adopts a device; "devices/<id>/remove" or "devices/<id>/sign-out" acts on
    // one; any other shape gets a 404.
    if (parts.size() == 1)
        return HttpReply::json(201, m_engine.adoptDevice(body));
    if (parts.size() != 3)
        return std::nullopt;
    const QString& device = parts[1];
    if (parts[2] == QLatin1String("remove")) {
        m_engine.removeDevice(device);
        return HttpReply::json(200, ok);
    }
    if (parts[2] == QLatin1String("sign-out")) {
        m_engine.signOutOperator(device);
        return HttpReply::json(200, ok);
    }
    return std::nullopt;
}

std::optional<HttpReply> ControlApi::sync(
    const HttpRequest& request, const QStringList&, const nlohmann::json& body)
{
    if (request.method != "POST")
        return std::nullopt;
    // Without a device list, every known device is told to sync.
    m_engine.announceSync(deviceList(body).value_or(m_engine.deviceIds()));
    return HttpReply::json(200, ok);
}

} // namespace kestrolan::sim
