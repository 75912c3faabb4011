/*
 * Holds the runtime records for registered devices and raised calls, together with the enums that
 * wireText and callStatusFromWire convert to and from text. A Call's status sorts it as open or
 * closed. Its optional station status marks a call waiting for a load.
 */
#pragma once

#include "core/clock.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kestrolan::sim {

enum class DeviceKind { location, forklift, board };

struct Device {
    QString id;
    QByteArray token;
    DeviceKind kind = DeviceKind::location;
    QString assignedId; // the location's or forklift's id; empty for a board
    QString name;
    QString platform;
    std::optional<QString> operatorId;
    Micros operatorSince {};
};

enum class CallStatus { pending, accepted, inProgress, arrived, completed, cancelled };

struct Call {
    QString id;
    QString locationId;
    QString callTypeId;
    std::optional<QString> targetLocationId;
    std::optional<QString> stationStatus;
    std::optional<QString> parentCallId;
    std::optional<QString> forkliftId;
    std::optional<QString> operatorId;
    std::optional<QString> note;
    std::optional<QString> clientRequestId;
    QString raisedByDeviceId;
    CallStatus status = CallStatus::pending;
    Micros createdAt {};
    std::optional<Micros> acceptedAt;
    std::optional<Micros> completedAt;

    // Completed and cancelled are the only closed statuses.
    bool isOpen() const
    {
        return status == CallStatus::pending || status == CallStatus::accepted
            || status == CallStatus::inProgress || status == CallStatus::arrived;
    }
    // Held means open and taken, that is accepted, in progress or arrived.
    bool isHeld() const { return isOpen() && status != CallStatus::pending; }
    // An absent stationStatus compares unequal, so it counts as not waiting.
    bool isWaitingLoad() const { return stationStatus == QLatin1String("waiting"); }
};

QString wireText(CallStatus status);
std::optional<CallStatus> callStatusFromWire(const QString& text);
QString wireText(DeviceKind kind);

} // namespace kestrolan::sim
