#pragma once

#include "api/models.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <array>
#include <chrono>
#include <optional>

namespace kestrolan {

class ApiClient;
class Clock;

// The pauses before each repeat of a call whose request or reply the network lost.
inline constexpr std::array<std::chrono::milliseconds, 3> callRepeats { std::chrono::seconds(1),
    std::chrono::seconds(2), std::chrono::seconds(4) };

// Creates a call. When the request or its reply is lost on the way (no connection, or no reply
// head in time), the very same request goes again after each of `callRepeats`: the server knows
// it by `clientRequestId` and answers a repeat with the call it already made, so a blip never
// makes two calls nor tells the worker that a call which exists has failed. A refusal from the
// server is final at once. Fails with the last failure.
QCoro::Task<Call> sendCall(ApiClient& api, Clock& clock, QString callTypeId,
    QString clientRequestId, std::optional<QString> targetLocationId);

} // namespace kestrolan
