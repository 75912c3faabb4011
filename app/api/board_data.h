#pragma once

#include "api/models.h"

#include <QString>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace kestrolan {

// Plan coordinates are metres from the plan's top left corner, x to the right, y downwards.

// One corner of a call's route.
struct Pt {
    double x = 0;
    double y = 0;

    static Pt fromJson(const nlohmann::json& json);
    friend bool operator==(const Pt&, const Pt&) = default;
};

// A location (station) and where its marker stands.
struct PlanLocation {
    QString id;
    QString name;
    double xM = 0;
    double yM = 0;

    static PlanLocation fromJson(const nlohmann::json& json);
    friend bool operator==(const PlanLocation&, const PlanLocation&) = default;
};

// A drawing element. Only `type` is checked when the snapshot is read; the painter reads the
// other keys from `raw` by type, each with its default.
struct PlanShape {
    QString type;
    nlohmann::json raw;
    // The numbers under "points" as reals: empty when the key is absent or null, and when it
    // is not an array of numbers (such a shape draws nothing rather than failing every frame).
    std::vector<double> points;

    static PlanShape fromJson(const nlohmann::json& json);
    friend bool operator==(const PlanShape&, const PlanShape&) = default;
};

// One board snapshot, the reply of GET /v1/device/board.
struct BoardData {
    QString projectName;
    double widthM = 0;
    double heightM = 0;
    std::vector<PlanShape> shapes;
    std::vector<PlanLocation> locations;
    // Absent: the plan has no background image.
    std::optional<QString> imageVersion;
    std::vector<Call> calls;
    // Routes by call id; a call with a destination and no entry is drawn as a straight line.
    std::map<QString, std::vector<Pt>> paths;
    int completed = 0;
    std::optional<int> avgAcceptSeconds;
    int lateAfterMinutes = 0;

    // Throws `RecordError` for a missing required key or a value of another type; no partial
    // snapshot is ever made.
    static BoardData fromJson(const nlohmann::json& json);
    friend bool operator==(const BoardData&, const BoardData&) = default;
};

} // namespace kestrolan
