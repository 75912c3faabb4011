#pragma once

#include "core/facility.h"
#include "core/model.h"

#include <nlohmann/json.hpp>

namespace kestrolan::sim {

using Json = nlohmann::ordered_json;

// The server's own wire form of every record, written straight from the facility model.
Json callJson(const Facility& facility, const Call& call);
Json callTypeJson(const Facility& facility, const CallType& type, const QString& locationId);
Json operatorJson(const Operator& op);
Json setupOptionsJson(const Facility& facility, const Device* current);
Json errorJson(const QString& code, const QString& message);

// The destinations a location may send a call type to: never the location itself.
QStringList effectiveTargets(const CallType& type, const QString& locationId);

inline std::string str(const QString& text)
{
    return text.toStdString();
}

} // namespace kestrolan::sim
