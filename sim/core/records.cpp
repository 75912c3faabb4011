/*
 * Turns facility model records into ordered JSON objects for the wire. Each builder looks
 * referenced ids up in the Facility and falls back when a lookup returns null: to the raw id, a
 * fixed colour, zero priority or null. A call whose location or type has vanished therefore still
 * serializes. Optional model fields become JSON null rather than being left out, except the call
 * type's icon in callTypeJson. Json is ordered_json, so keys come out in the order they are
 * assigned here.
 */
#include "core/records.h"

namespace kestrolan::sim {

// Copies the type's target list and removes every entry equal to locationId; e.g. targets [A, B,
// A] for location A give [B]. Other duplicates stay.
QStringList effectiveTargets(const CallType& type, const QString& locationId)
{
    QStringList targets = type.targetIds;
    targets.removeAll(locationId);
    return targets;
}

Json callJson(const Facility& facility, const Call& call)
{
    const Location* location = facility.location(call.locationId);
    const CallType* type = facility.callType(call.callTypeId);
    Json out;
    out["id"] = str(call.id);
    out["locationId"] = str(call.locationId);
    // An unknown location falls back to its id as the name, so this field is never null.
    out["locationName"] = location ? str(location->name) : str(call.locationId);
    out["callTypeId"] = str(call.callTypeId);
    out["callTypeName"] = type ? str(type->name) : str(call.callTypeId);
    // With no call type found, a neutral fixed colour is sent, and priority becomes 0 further
    // down.
    out["callTypeColor"] = type ? str(type->color) : std::string("#64748B");
    out["callTypeIcon"] = (type && type->icon) ? Json(str(*type->icon)) : Json(nullptr);
    // "transport" only when the type is found and flagged; a missing type reads as "simple".
    out["flow"] = (type && type->transport) ? "transport" : "simple";
    if (call.targetLocationId) {
        const Location* target = facility.location(*call.targetLocationId);
        out["targetLocationId"] = str(*call.targetLocationId);
        out["targetLocationName"] = target ? str(target->name) : str(*call.targetLocationId);
    } else {
        out["targetLocationId"] = nullptr;
        out["targetLocationName"] = nullptr;
    }
    out["stationStatus"] = call.stationStatus ? Json(str(*call.stationStatus)) : Json(nullptr);
    out["parentCallId"] = call.parentCallId ? Json(str(*call.parentCallId)) : Json(nullptr);
    out["priority"] = type ? type->priority : 0;
    out["status"] = str(wireText(call.status));
    // forkliftName is null both when the call has no forklift and when its id is not in the
    // facility.
    const Forklift* forklift = call.forkliftId ? facility.forklift(*call.forkliftId) : nullptr;
    out["forkliftName"] = forklift ? Json(str(forklift->name)) : Json(nullptr);
    out["note"] = call.note ? Json(str(*call.note)) : Json(nullptr);
    out["createdAt"] = str(formatTimestamp(call.createdAt));
    out["acceptedAt"]
        = call.acceptedAt ? Json(str(formatTimestamp(*call.acceptedAt))) : Json(nullptr);
    return out;
}

// Targets are filtered through effectiveTargets for the asking location. Ids with no matching
// location are dropped silently, so the array can be shorter than type.targetIds.
Json callTypeJson(const Facility& facility, const CallType& type, const QString& locationId)
{
    Json out;
    out["id"] = str(type.id);
    out["name"] = str(type.name);
    out["color"] = str(type.color);
    // Here the icon key is left out when absent, unlike callJson, which sends null.
    if (type.icon)
        out["icon"] = str(*type.icon);
    out["priority"] = type.priority;
    out["flow"] = type.transport ? "transport" : "simple";
    Json targets = Json::array();
    for (const QString& id : effectiveTargets(type, locationId)) {
        if (const Location* target = facility.location(id))
            targets.push_back({ { "id", str(target->id) }, { "name", str(target->name) } });
    }
    out["targets"] = targets;
    return out;
}

Json operatorJson(const Operator& op)
{
    return { { "id", str(op.id) }, { "name", str(op.name) }, { "employeeNo", str(op.employeeNo) } };
}

Json setupOptionsJson(const Facility& facility, const Device* current)
{
    Json out;
    out["project"] = { { "name", str(facility.name) } };
    Json locations = Json::array();
    for (const Location& location : facility.locations) {
        locations.push_back({ { "id", str(location.id) }, { "name", str(location.name) },
            { "kind", str(location.kind) } });
    }
    out["locations"] = locations;
    Json forklifts = Json::array();
    for (const Forklift& forklift : facility.forklifts)
        forklifts.push_back({ { "id", str(forklift.id) }, { "name", str(forklift.name) } });
    out["forklifts"] = forklifts;
    // With no current device there is no "current" key at all.
    if (current) {
        Json assignment;
        assignment["kind"] = str(wireText(current->kind));
        // Only location and forklift devices carry an assigned-id key; any other kind gets just
        // kind and name.
        if (current->kind == DeviceKind::location)
            assignment["locationId"] = str(current->assignedId);
        else if (current->kind == DeviceKind::forklift)
            assignment["forkliftId"] = str(current->assignedId);
        assignment["name"] = str(current->name);
        out["current"] = assignment;
    }
    return out;
}

Json errorJson(const QString& code, const QString& message)
{
    return { { "code", str(code) }, { "message", str(message) } };
}

} // namespace kestrolan::sim
