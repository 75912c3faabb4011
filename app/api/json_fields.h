#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

namespace kestrolan::json {

// Field readers for records. A required key must be present with the stated JSON type; an
// optional key may be missing or null. Anything else throws `RecordError` naming the key.

const nlohmann::json& object(const nlohmann::json& value, const char* what);
QString requiredText(const nlohmann::json& object, const char* key);
std::optional<QString> optionalText(const nlohmann::json& object, const char* key);
int requiredInt(const nlohmann::json& object, const char* key);
std::optional<int> optionalInt(const nlohmann::json& object, const char* key);
//! A whole number or one with a fraction.
double requiredNumber(const nlohmann::json& object, const char* key);
std::optional<bool> optionalBool(const nlohmann::json& object, const char* key);
const nlohmann::json& requiredObject(const nlohmann::json& object, const char* key);
const nlohmann::json* optionalObject(const nlohmann::json& object, const char* key);
const nlohmann::json& requiredArray(const nlohmann::json& object, const char* key);
const nlohmann::json* optionalArray(const nlohmann::json& object, const char* key);

//! Every element of `array` read with `read`, in order; each must be an object.
template <typename Read> auto objects(const nlohmann::json& array, const char* key, Read read)
{
    std::vector<decltype(read(array))> result;
    result.reserve(array.size());
    for (const nlohmann::json& element : array)
        result.push_back(read(object(element, key)));
    return result;
}

QString text(const nlohmann::json& string);

} // namespace kestrolan::json
