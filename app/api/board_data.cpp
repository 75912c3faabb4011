/*
 * Builds a board snapshot from a parsed JSON reply, checking every key through the json field
 * helpers, which throw `RecordError` for a missing required key or a value of the wrong type.
 * `BoardData::fromJson` first requires the "plan", "today" and "project" objects, then reads
 * shapes, locations, calls and paths by passing each list to `objects` with its element reader.
 * The one lenient part is a plan shape's "points": bad points are logged and left empty instead of
 * failing the whole snapshot.
 */
#include "api/board_data.h"

#include "api/json_fields.h"
#include "errors/errors.h"
#include "platform/log.h"

#include <algorithm>

namespace kestrolan {

using namespace json;

namespace {

// Empty for an absent or null value; nothing when the value is not an array of numbers.
std::optional<std::vector<double>> numbersUnder(const nlohmann::json& shape, const char* key)
{
    // `find` on nlohmann json yields `end()` when the key is missing, so a missing key and
    // `"points": null` both give an empty list rather than nothing.
    const auto found = shape.find(key);
    if (found == shape.end() || found->is_null())
        return std::vector<double> {};
    const auto isNumber = [](const nlohmann::json& value) { return value.is_number(); };
    // `all_of` over an empty array is true, so `[]` yields an empty vector, while `[1, "a"]` or a
    // non-array such as `"abc"` yields nothing.
    if (!found->is_array() || !std::all_of(found->begin(), found->end(), isNumber))
        return std::nullopt;
    std::vector<double> result;
    result.reserve(found->size());
    for (const nlohmann::json& number : *found)
        result.push_back(number.get<double>());
    return result;
}

} // namespace

Pt Pt::fromJson(const nlohmann::json& json)
{
    // The object check comes first, so a non-object point fails with "Expected an object under
    // \"point\"" before any key is read.
    object(json, "point");
    return { requiredNumber(json, "x"), requiredNumber(json, "y") };
}

PlanLocation PlanLocation::fromJson(const nlohmann::json& json)
{
    object(json, "location");
    return { requiredText(json, "id"), requiredText(json, "name"), requiredNumber(json, "xM"),
        requiredNumber(json, "yM") };
}

PlanShape PlanShape::fromJson(const nlohmann::json& json)
{
    object(json, "shape");
    PlanShape shape;
    shape.type = requiredText(json, "type");
    // The whole object is kept, "points" included, so the painter can read the keys of its own
    // type later.
    shape.raw = json;
    // When the points are unusable, `shape.points` keeps its empty default, and the shape is still
    // returned.
    if (auto points = numbersUnder(json, "points"))
        shape.points = std::move(*points);
    else
        qCWarning(lcBoard) << "A plan shape of type" << shape.type
                           << "has points that are not numbers and draws without them";
    return shape;
}

BoardData BoardData::fromJson(const nlohmann::json& json)
{
    object(json, "board");
    const nlohmann::json& plan = requiredObject(json, "plan");
    const nlohmann::json& today = requiredObject(json, "today");
    const nlohmann::json& project = requiredObject(json, "project");

    BoardData data;
    data.projectName = requiredText(project, "name");
    data.widthM = requiredNumber(plan, "widthM");
    data.heightM = requiredNumber(plan, "heightM");
    data.shapes = objects(requiredArray(plan, "shapes"), "shapes", PlanShape::fromJson);
    data.locations = objects(requiredArray(plan, "locations"), "locations", PlanLocation::fromJson);
    if (const nlohmann::json* image = optionalObject(plan, "image"))
        data.imageVersion = optionalText(*image, "version");
    data.calls = objects(requiredArray(json, "calls"), "calls", Call::fromJson);
    // "paths" may be absent or null. Each member name is a call id, and its value must be an array
    // of route corners.
    if (const nlohmann::json* paths = optionalObject(json, "paths")) {
        for (const auto& [callId, route] : paths->items()) {
            if (!route.is_array())
                throw RecordError(QStringLiteral("Expected an array under \"paths\""));
            data.paths.emplace(
                QString::fromStdString(callId), objects(route, "paths", Pt::fromJson));
        }
    }
    data.completed = requiredInt(today, "completed");
    data.avgAcceptSeconds = optionalInt(today, "avgAcceptSeconds");
    // This key is read from the top level of the reply, not from "today" like the counts above.
    data.lateAfterMinutes = requiredInt(json, "lateAfterMinutes");
    return data;
}

} // namespace kestrolan
