/*
 * Turns the server's JSON records into the app's value types, and one value type back into JSON.
 * Each `fromJson` first checks that it was given an object, then reads its keys through the json
 * field readers, so a missing or mistyped required key throws `RecordError`. Enum fields go
 * through wire lookups that fall back to a default instead of failing. Time fields go through
 * `parseTimestamp`. `Assignment::toJson` is the one writer here; it uses `ordered_json`, so keys
 * come out in insertion order.
 */
#include "api/models.h"

#include "api/json_fields.h"
#include "errors/errors.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace kestrolan {

using namespace json;

Timestamp parseTimestamp(const QString& text)
{
    // Accepts a date, then "T", "t" or a space, then hours and minutes. Seconds are optional, and
    // so is a fraction of any length after "." or ",", but a fraction is only allowed after
    // seconds. The zone is optional and may be "Z", "±HH", "±HHMM" or "±HH:MM". The anchors reject
    // any trailing text.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})[Tt ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,}))?)?"
        "([Zz]|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const auto invalid
        = [&text]() { return RecordError(QStringLiteral("Not a date-time: ") + text); };
    if (!match.hasMatch())
        throw invalid();

    // Values out of range, such as month 13 or hour 25, give an invalid date or time and are
    // rejected below. Missing seconds capture as an empty string, which `toInt` reads as 0.
    const QDate date(
        match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(
        match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        throw invalid();

    // Digits past the sixth are below a microsecond and are dropped.
    const QString fraction = match.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
    // A fraction of "5" pads to "500000", which is 500000 µs. A fraction of "1234567" cuts to
    // "123456". No fraction pads to "000000", which is 0.
    const std::chrono::microseconds micros(fraction.toLongLong());

    const QString zone = match.captured(8);
    qint64 seconds = 0;
    if (zone.isEmpty()) {
        // Without a zone, the wall-clock time is taken in the machine's local time zone.
        seconds = QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
    } else {
        // With a zone, the wall-clock time is first read as UTC and then shifted by the offset.
        // For "+05:30", digits is "0530" and offset is 5·3600 + 30·60 = 19800, which is
        // subtracted. For "-02", the minutes part is empty, so offset is 7200, which is added.
        seconds = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
        if (zone.compare(QLatin1String("z"), Qt::CaseInsensitive) != 0) {
            const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
            const int offset = digits.left(2).toInt() * 3600 + digits.mid(2).toInt() * 60;
            seconds -= zone.startsWith(QLatin1Char('-')) ? -offset : offset;
        }
    }
    return Timestamp(std::chrono::seconds(seconds)) + micros;
}

DeviceKind deviceKindFromJson(const nlohmann::json& value)
{
    // A value that is not a string, or a string other than the two below, both come out as
    // `location`.
    if (value.is_string()) {
        const QString wire = json::text(value);
        if (wire == QLatin1String("forklift"))
            return DeviceKind::forklift;
        if (wire == QLatin1String("board"))
            return DeviceKind::board;
    }
    return DeviceKind::location;
}

QString deviceKindWire(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::forklift:
        return QStringLiteral("forklift");
    case DeviceKind::board:
        return QStringLiteral("board");
    case DeviceKind::location:
        break;
    }
    return QStringLiteral("location");
}

CallFlow callFlowFromWire(const QString& text)
{
    // Only the exact text "transport" gives `transport`; an empty text gives `simple`.
    return text == QLatin1String("transport") ? CallFlow::transport : CallFlow::simple;
}

CallStatus callStatusFromWire(const QString& text)
{
    static const std::pair<const char*, CallStatus> table[] = {
        { "pending", CallStatus::pending },
        { "accepted", CallStatus::accepted },
        { "in_progress", CallStatus::inProgress },
        { "arrived", CallStatus::arrived },
        { "completed", CallStatus::completed },
        { "cancelled", CallStatus::cancelled },
    };
    // The text "expired" is not in the table, so it reaches the fallback like any unknown text and
    // still maps to `expired`.
    for (const auto& [wire, status] : table) {
        if (text == QLatin1String(wire))
            return status;
    }
    return CallStatus::expired;
}

namespace {

CallFlow flowOf(const nlohmann::json& object, const char* key)
{
    // A missing or null key reads as an empty text, which makes `simple`.
    return callFlowFromWire(optionalText(object, key).value_or(QString()));
}

std::optional<QString> nestedText(const nlohmann::json& object, const char* outer, const char* key)
{
    // Gives nothing when the outer key is missing or null, or when the inner key is missing or
    // null.
    const nlohmann::json* inner = optionalObject(object, outer);
    return inner ? optionalText(*inner, key) : std::nullopt;
}

// `kind` may hold any value, or be missing.
DeviceKind kindOf(const nlohmann::json& object)
{
    const auto kind = object.find("kind");
    // A missing key gives `location` without a lookup; a present key of any type goes to
    // `deviceKindFromJson`.
    return kind == object.end() ? DeviceKind::location : deviceKindFromJson(*kind);
}

SetupChoice choiceOf(const nlohmann::json& object, bool readStation)
{
    const auto kind = object.find("kind");
    // A `kind` that is not a string is ignored rather than rejected. Forklift choices pass
    // `readStation` as false, so they are never stations.
    const bool station = readStation && kind != object.end() && kind->is_string()
        && json::text(*kind) == QLatin1String("station");
    return { requiredText(object, "id"), requiredText(object, "name"), station };
}

} // namespace

Operator Operator::fromJson(const nlohmann::json& json)
{
    // The returned reference is discarded; the call is made only for its check, which throws
    // `RecordError` naming the record when the value is not an object.
    object(json, "operator");
    return { requiredText(json, "id"), requiredText(json, "name"),
        requiredText(json, "employeeNo") };
}

Target Target::fromJson(const nlohmann::json& json)
{
    object(json, "target");
    return { requiredText(json, "id"), requiredText(json, "name") };
}

CallType CallType::fromJson(const nlohmann::json& json)
{
    object(json, "callType");
    CallType type;
    type.id = requiredText(json, "id");
    type.name = requiredText(json, "name");
    type.color = requiredText(json, "color");
    type.icon = optionalText(json, "icon");
    type.priority = requiredInt(json, "priority");
    type.flow = flowOf(json, "flow");
    // When "targets" is missing or null, `targets` stays empty. When it is present, every element
    // must be an object.
    if (const nlohmann::json* targets = optionalArray(json, "targets"))
        type.targets = objects(*targets, "targets", Target::fromJson);
    return type;
}

DeviceMe DeviceMe::fromJson(const nlohmann::json& json)
{
    object(json, "device");
    DeviceMe me;
    me.deviceId = requiredText(json, "deviceId");
    me.kind = kindOf(json);
    me.name = requiredText(json, "name");
    // The location id and name come from the same nested object, and each may be absent on its
    // own.
    me.locationId = nestedText(json, "location", "id");
    me.projectName = requiredText(requiredObject(json, "project"), "name");
    me.locationName = nestedText(json, "location", "name");
    me.forkliftName = nestedText(json, "forklift", "name");
    me.callTypes = objects(requiredArray(json, "callTypes"), "callTypes", CallType::fromJson);
    if (const nlohmann::json* op = optionalObject(json, "operator"))
        me.operator_ = Operator::fromJson(*op);
    // A missing or null flag counts as false.
    me.operatorRequired = optionalBool(json, "operatorRequired").value_or(false);
    return me;
}

Call Call::fromJson(const nlohmann::json& json)
{
    object(json, "call");
    Call call;
    call.id = requiredText(json, "id");
    call.locationId = requiredText(json, "locationId");
    call.locationName = requiredText(json, "locationName");
    call.callTypeId = requiredText(json, "callTypeId");
    call.callTypeName = requiredText(json, "callTypeName");
    call.callTypeColor = requiredText(json, "callTypeColor");
    call.callTypeIcon = optionalText(json, "callTypeIcon");
    call.flow = flowOf(json, "flow");
    call.targetLocationId = optionalText(json, "targetLocationId");
    call.targetLocationName = optionalText(json, "targetLocationName");
    call.stationStatus = optionalText(json, "stationStatus");
    call.parentCallId = optionalText(json, "parentCallId");
    call.priority = requiredInt(json, "priority");
    // The status key is required, but an unrecognised value becomes `expired` instead of throwing.
    call.status = callStatusFromWire(requiredText(json, "status"));
    call.forkliftName = optionalText(json, "forkliftName");
    call.note = optionalText(json, "note");
    call.createdAt = parseTimestamp(requiredText(json, "createdAt"));
    // `acceptedAt` may be absent, but when present it must parse, or the whole call is rejected.
    if (const std::optional<QString> accepted = optionalText(json, "acceptedAt"))
        call.acceptedAt = parseTimestamp(*accepted);
    return call;
}

nlohmann::ordered_json Assignment::toJson() const
{
    nlohmann::ordered_json json;
    json["kind"] = deviceKindWire(kind).toStdString();
    // A board writes only `{"kind":"board"}`; its id is not sent.
    if (kind == DeviceKind::forklift)
        json["forkliftId"] = id.toStdString();
    else if (kind == DeviceKind::location)
        json["locationId"] = id.toStdString();
    return json;
}

SetupOptions SetupOptions::fromJson(const nlohmann::json& json)
{
    object(json, "options");
    SetupOptions options;
    options.projectName = requiredText(requiredObject(json, "project"), "name");
    options.locations = objects(requiredArray(json, "locations"), "locations",
        [](const nlohmann::json& item) { return choiceOf(item, true); });
    options.forklifts = objects(requiredArray(json, "forklifts"), "forklifts",
        [](const nlohmann::json& item) { return choiceOf(item, false); });
    // For a board, `assignment.id` stays empty, and `current` is still set.
    if (const nlohmann::json* current = optionalObject(json, "current")) {
        Assignment assignment;
        assignment.kind = kindOf(*current);
        if (assignment.kind == DeviceKind::forklift)
            assignment.id = requiredText(*current, "forkliftId");
        else if (assignment.kind == DeviceKind::location)
            assignment.id = requiredText(*current, "locationId");
        options.current = assignment;
        options.currentName = optionalText(*current, "name");
    }
    return options;
}

} // namespace kestrolan
