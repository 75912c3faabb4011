#include "api/board_data.h"
#include "api/http_body.h"
#include "api/json_fields.h"
#include "api/models.h"
#include "errors/errors.h"

#include <cstddef>
#include <cstdint>

namespace {

// A reader may refuse a value only with `RecordError`: any other exception escapes the fuzzer
// and is a finding, since the client treats it as a failure of unknown kind.
template <typename Read> void readRecord(const nlohmann::json& value, Read read)
{
    try {
        read(value);
    } catch (const kestrolan::RecordError&) {
    }
}

} // namespace

// Any reply body, parsed as the client parses it: each record reader gets the same value, as a
// misrouted or hostile reply would give it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<nlohmann::json> value;
    try {
        value = kestrolan::parseBody(
            QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const kestrolan::FormatError&) {
        return 0;
    }
    if (!value)
        return 0;
    using namespace kestrolan;
    readRecord(*value, DeviceMe::fromJson);
    readRecord(*value, Call::fromJson);
    readRecord(*value, CallType::fromJson);
    readRecord(*value, Operator::fromJson);
    readRecord(*value, SetupOptions::fromJson);
    readRecord(*value, BoardData::fromJson);
    readRecord(*value, [](const nlohmann::json& list) {
        if (list.is_array())
            json::objects(list, "calls", Call::fromJson);
    });
    return 0;
}
