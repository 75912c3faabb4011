/*
 * Turns a server text frame into a `Frame` in two layers. `parse` reads the Engine.IO type
 * character, and for message frames `parseSocketPacket` reads the Socket.IO type, namespace, ack
 * id and JSON payload. Every failure yields a default `Frame`, which is `malformed`, and frames
 * the client does not act on become `ignored`. `connectPacket` and `disconnectPacket` build the
 * two packets the client sends.
 */
#include "net/socket_io_packet.h"

#include "platform/log.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kestrolan::socketio {

namespace {

using Type = Frame::Type;

// Longer than a day is no heartbeat: such values would only overflow the timer sum.
constexpr long long maxHeartbeatMs = 24LL * 60 * 60 * 1000;

Frame typed(Type type, std::string_view nsp = "/")
{
    Frame frame;
    frame.type = type;
    // Engine.IO frames carry no namespace, so they get the default "/".
    frame.nsp = QString::fromUtf8(nsp.data(), qsizetype(nsp.size()));
    return frame;
}

std::optional<int> heartbeat(const nlohmann::json& handshake, const char* key)
{
    const auto it = handshake.find(key);
    // A missing, non-integer, zero, negative or over-a-day value rejects the whole handshake; the
    // day bound also lets the value fit in `int`.
    if (it == handshake.end() || !it->is_number_integer())
        return std::nullopt;
    const long long value = it->get<long long>();
    if (value <= 0 || value > maxHeartbeatMs)
        return std::nullopt;
    return int(value);
}

Frame parseOpen(std::string_view payload)
{
    // The non-throwing parse returns a discarded value for bad JSON, which `is_object` rejects.
    const auto handshake = nlohmann::json::parse(payload, nullptr, false);
    if (!handshake.is_object())
        return {};
    const auto interval = heartbeat(handshake, "pingInterval");
    const auto timeout = heartbeat(handshake, "pingTimeout");
    if (!interval || !timeout)
        return {};
    Frame frame = typed(Type::open);
    frame.pingInterval = *interval;
    frame.pingTimeout = *timeout;
    return frame;
}

// `<type>[<attachments>-][<nsp>,][<ack id>][<json>]`
Frame parseSocketPacket(std::string_view packet)
{
    if (packet.empty() || packet[0] < '0' || packet[0] > '6')
        return {};
    const char type = packet[0];
    // Binary packets announce attachments that arrive as binary frames; neither is used.
    if (type == '5' || type == '6')
        return typed(Type::ignored);
    std::string_view rest = packet.substr(1);

    std::string_view nsp = "/";
    // Only a leading slash starts a namespace, and it runs to the first comma; "1/fleet" with no
    // comma takes the whole rest as the namespace.
    if (!rest.empty() && rest[0] == '/') {
        const auto comma = rest.find(',');
        nsp = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view {} : rest.substr(comma + 1);
    }
    // Ack id digits are skipped, not kept: "2/fleet,12[\"go\"]" leaves the payload ["go"].
    const auto payloadStart = rest.find_first_not_of("0123456789");
    rest = payloadStart == std::string_view::npos ? std::string_view {} : rest.substr(payloadStart);

    nlohmann::json payload;
    if (!rest.empty()) {
        payload = nlohmann::json::parse(rest, nullptr, false);
        if (payload.is_discarded())
            return {};
    }

    switch (type) {
    case '0':
        return payload.is_null() || payload.is_object() ? typed(Type::connect, nsp) : Frame {};
    case '1':
        return typed(Type::disconnect, nsp);
    case '2': {
        // Only the event name is kept, and it must be a string; any further array elements are
        // dropped.
        if (!payload.is_array() || payload.empty() || !payload[0].is_string())
            return {};
        Frame frame = typed(Type::event, nsp);
        frame.eventName = QString::fromStdString(payload[0].get<std::string>());
        return frame;
    }
    case '4':
        return typed(Type::connectError, nsp);
    default:
        // Type '3' (ACK) lands here.
        return typed(Type::ignored, nsp);
    }
}

Frame parse(std::string_view frame)
{
    if (frame.empty())
        return {};
    const std::string_view rest = frame.substr(1);
    // Engine.IO pong, upgrade and noop frames need no action.
    switch (frame[0]) {
    case '0':
        return parseOpen(rest);
    case '1':
        return typed(Type::close);
    case '2':
        return typed(Type::ping);
    case '3':
    case '5':
    case '6':
        return typed(Type::ignored);
    case '4':
        return parseSocketPacket(rest);
    default:
        return {};
    }
}

} // namespace

Frame parseFrame(const QString& text) noexcept
{
    try {
        // `toStdString` gives UTF-8, which the JSON parser expects.
        return parse(text.toStdString());
    } catch (...) {
        // Only allocation failures can get here; a frame we cannot hold is no frame.
        qCWarning(lcRealtime) << "A frame of" << text.size() << "characters could not be read";
        return {};
    }
}

QString connectPacket(const QString& nsp, const QString& deviceToken)
{
    // `replace` substitutes invalid UTF-8 in the dump instead of throwing.
    const nlohmann::json auth = { { "deviceToken", deviceToken.toStdString() } };
    // The root namespace takes no prefix: "40{…}" for "/", "40/fleet,{…}" otherwise.
    const QString prefix = nsp == QLatin1String("/") ? QString() : nsp + QLatin1Char(',');
    return QLatin1String("40") + prefix
        + QString::fromStdString(
            auth.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QString disconnectPacket(const QString& nsp)
{
    return nsp == QLatin1String("/") ? QStringLiteral("41")
                                     : QLatin1String("41") + nsp + QLatin1Char(',');
}

} // namespace kestrolan::socketio
