/*
 * Helpers that check a parsed JSON request body and turn each problem into a 400 VALIDATION_FAILED
 * ApiError, which callers throw and their handlers turn into an error reply.
 */
#pragma once

#include "core/api_error.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace kestrolan::sim {

inline ApiError validationFailed(const QString& message)
{
    return ApiError(400, QStringLiteral("VALIDATION_FAILED"), message);
}

inline void requireObject(const nlohmann::json& body)
{
    if (!body.is_object())
        throw validationFailed(QStringLiteral("The request body must be a JSON object."));
}

// A key that may be missing or null; any other type than text is refused.
inline std::optional<QString> optionalField(const nlohmann::json& body, const char* key)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw validationFailed(QLatin1String(key) + QLatin1String(" must be a text."));
    return QString::fromStdString(it->get<std::string>());
}

inline QString requiredField(const nlohmann::json& body, const char* key)
{
    // Built on optionalField, so a null value counts as missing and gets "is required", while a
    // non-text value is refused as the wrong type.
    const auto value = optionalField(body, key);
    if (!value)
        throw validationFailed(QLatin1String(key) + QLatin1String(" is required."));
    return *value;
}

} // namespace kestrolan::sim
