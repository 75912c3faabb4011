/*
 * Maps call statuses and device kinds to their wire strings. callStatusFromWire runs each status
 * through wireText, so both directions share one table, and an unknown string gives nothing.
 */
#include "core/model.h"

namespace kestrolan::sim {

QString wireText(CallStatus status)
{
    switch (status) {
    case CallStatus::pending:
        return QStringLiteral("pending");
    case CallStatus::accepted:
        return QStringLiteral("accepted");
    case CallStatus::inProgress:
        return QStringLiteral("in_progress");
    case CallStatus::arrived:
        return QStringLiteral("arrived");
    case CallStatus::completed:
        return QStringLiteral("completed");
    case CallStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    // Reached only for a value outside the enumerators, which then falls back to the pending text.
    return QStringLiteral("pending");
}

std::optional<CallStatus> callStatusFromWire(const QString& text)
{
    for (CallStatus s : { CallStatus::pending, CallStatus::accepted, CallStatus::inProgress,
             CallStatus::arrived, CallStatus::completed, CallStatus::cancelled }) {
        if (wireText(s) == text)
            return s;
    }
    return std::nullopt;
}

QString wireText(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::location:
        return QStringLiteral("location");
    case DeviceKind::forklift:
        return QStringLiteral("forklift");
    case DeviceKind::board:
        return QStringLiteral("board");
    }
    // As with statuses, a value outside the enumerators is written as "location".
    return QStringLiteral("location");
}

} // namespace kestrolan::sim
