#pragma once

#include <QString>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace kestrolan {

//! A point in time, kept to the microsecond (QDateTime keeps only milliseconds).
using Timestamp = std::chrono::sys_time<std::chrono::microseconds>;

//! Reads an ISO 8601 date-time: "Z" or a numeric offset is UTC, neither is local time.
//! Throws `RecordError` for anything else.
Timestamp parseTimestamp(const QString& text);

enum class DeviceKind { location, forklift, board };
enum class CallFlow { simple, transport };
enum class CallStatus { pending, accepted, inProgress, arrived, completed, cancelled, expired };

//! Unknown or missing wire texts fall back instead of failing: `location`, `simple`, `expired`.
DeviceKind deviceKindFromJson(const nlohmann::json& value);
CallFlow callFlowFromWire(const QString& text);
CallStatus callStatusFromWire(const QString& text);
QString deviceKindWire(DeviceKind kind);

struct Operator {
    QString id;
    QString name;
    QString employeeNo;

    static Operator fromJson(const nlohmann::json& json);
    friend bool operator==(const Operator&, const Operator&) = default;
};

struct Target {
    QString id;
    QString name;

    static Target fromJson(const nlohmann::json& json);
    friend bool operator==(const Target&, const Target&) = default;
};

struct CallType {
    QString id;
    QString name;
    QString color;
    std::optional<QString> icon;
    int priority = 0;
    CallFlow flow = CallFlow::simple;
    std::vector<Target> targets;

    static CallType fromJson(const nlohmann::json& json);
    friend bool operator==(const CallType&, const CallType&) = default;
};

struct DeviceMe {
    QString deviceId;
    DeviceKind kind = DeviceKind::location;
    QString name;
    std::optional<QString> locationId;
    QString projectName;
    std::optional<QString> locationName;
    std::optional<QString> forkliftName;
    std::vector<CallType> callTypes;
    std::optional<Operator> operator_;
    bool operatorRequired = false;

    static DeviceMe fromJson(const nlohmann::json& json);
    friend bool operator==(const DeviceMe&, const DeviceMe&) = default;
};

struct Call {
    QString id;
    QString locationId;
    QString locationName;
    QString callTypeId;
    QString callTypeName;
    QString callTypeColor;
    std::optional<QString> callTypeIcon;
    CallFlow flow = CallFlow::simple;
    std::optional<QString> targetLocationId;
    std::optional<QString> targetLocationName;
    std::optional<QString> stationStatus;
    std::optional<QString> parentCallId;
    int priority = 0;
    CallStatus status = CallStatus::pending;
    std::optional<QString> forkliftName;
    std::optional<QString> note;
    Timestamp createdAt;
    std::optional<Timestamp> acceptedAt;

    static Call fromJson(const nlohmann::json& json);
    friend bool operator==(const Call&, const Call&) = default;
};

struct Assignment {
    DeviceKind kind = DeviceKind::location;
    QString id; //!< the location's or forklift's id; empty for a board

    //! The object sent to the server, keys in the order the server documents.
    nlohmann::ordered_json toJson() const;
    friend bool operator==(const Assignment&, const Assignment&) = default;
};

struct SetupChoice {
    QString id;
    QString name;
    bool isStation = false;

    friend bool operator==(const SetupChoice&, const SetupChoice&) = default;
};

struct SetupOptions {
    QString projectName;
    std::vector<SetupChoice> locations;
    std::vector<SetupChoice> forklifts;
    std::optional<Assignment> current;
    std::optional<QString> currentName;

    static SetupOptions fromJson(const nlohmann::json& json);
    friend bool operator==(const SetupOptions&, const SetupOptions&) = default;
};

} // namespace kestrolan
