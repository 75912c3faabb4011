/*
 * Typed accessors read one key of a parsed JSON object and throw `RecordError` naming the key and
 * the expected kind whenever the value does not fit. `find` treats a null value exactly like a
 * missing key. As a result the optional accessors return nothing for both cases, while the
 * required ones fail with "a value". Each required accessor goes through `require` and then checks
 * the type. Integers also pass through `integer`, which rejects values outside the range of `int`.
 */
#include "api/json_fields.h"

#include "errors/errors.h"

#include <limits>

namespace kestrolan::json {

namespace {

// For example, `fail("x", "a number")` throws "Expected a number under \"x\"".
[[noreturn]] void fail(const char* key, const char* expected)
{
    throw RecordError(QStringLiteral("Expected %1 under \"%2\"")
                          .arg(QLatin1String(expected), QString::fromUtf8(key)));
}

// nlohmann's `find` returns `end()` on a value that is not an object, so reading a key from an
// array or a number counts as absent rather than throwing.
const nlohmann::json* find(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

const nlohmann::json& require(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* value = find(object, key);
    if (!value)
        fail(key, "a value");
    return *value;
}

int integer(const nlohmann::json& value, const char* key)
{
    // A number written with a fraction ("5.0") is not an integer, even when its value is whole.
    if (!value.is_number_integer())
        fail(key, "an integer");
    // nlohmann stores non-negative integers as unsigned. For instance, 3000000000 exceeds
    // 2147483647 and fails here before the narrowing cast could wrap it.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
            fail(key, "an integer in range");
        return int(value.get<std::uint64_t>());
    }
    // Negative integers arrive as signed 64-bit values, so -3000000000 falls below the `int`
    // minimum and fails.
    const std::int64_t number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        fail(key, "an integer in range");
    return int(number);
}

} // namespace

QString text(const nlohmann::json& string)
{
    // The value must already be a JSON string, because `get_ref` throws a nlohmann `type_error`
    // otherwise. The callers here check `is_string` first.
    return QString::fromStdString(string.get_ref<const std::string&>());
}

// Here `what` names the record being read rather than a key, and it appears in the message in the
// key's place.
const nlohmann::json& object(const nlohmann::json& value, const char* what)
{
    if (!value.is_object())
        fail(what, "an object");
    return value;
}

QString requiredText(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = require(object, key);
    if (!value.is_string())
        fail(key, "a text");
    return text(value);
}

std::optional<QString> optionalText(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "a text");
    return text(*value);
}

int requiredInt(const nlohmann::json& object, const char* key)
{
    return integer(require(object, key), key);
}

std::optional<int> optionalInt(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* value = find(object, key);
    if (!value)
        return std::nullopt;
    return integer(*value, key);
}

// Integers and fractions are both accepted and converted to double, so `"xM": 3` reads as 3.0.
double requiredNumber(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = require(object, key);
    if (!value.is_number())
        fail(key, "a number");
    return value.get<double>();
}

std::optional<bool> optionalBool(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        fail(key, "a boolean");
    return value->get<bool>();
}

const nlohmann::json& requiredObject(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = require(object, key);
    if (!value.is_object())
        fail(key, "an object");
    return value;
}

// The pointer points into `object` and stays valid only while `object` lives. It is null for an
// absent or null key.
const nlohmann::json* optionalObject(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* value = find(object, key);
    if (value && !value->is_object())
        fail(key, "an object");
    return value;
}

const nlohmann::json& requiredArray(const nlohmann::json& object, const char* key)
{
    const nlohmann::json& value = require(object, key);
    if (!value.is_array())
        fail(key, "an array");
    return value;
}

const nlohmann::json* optionalArray(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* value = find(object, key);
    if (value && !value->is_array())
        fail(key, "an array");
    return value;
}

} // namespace kestrolan::json
