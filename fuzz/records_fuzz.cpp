#include "api/errors.h"
#include "api/json_fields.h"
#include "api/models.h"
#include "board/board_data.h"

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

// Any reply body: each record reader gets the same value, as a misrouted or hostile reply would
// give it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(data, data + size);
    } catch (const nlohmann::json::exception&) {
        // As the client's parseBody: a number out of range is nlohmann's out_of_range, not a
        // parse error, and both are a reply that is not JSON.
        return 0;
    }
    using namespace kestrolan;
    readRecord(value, DeviceMe::fromJson);
    readRecord(value, Call::fromJson);
    readRecord(value, CallType::fromJson);
    readRecord(value, Operator::fromJson);
    readRecord(value, SetupOptions::fromJson);
    readRecord(value, BoardData::fromJson);
    readRecord(value, [](const nlohmann::json& list) {
        if (list.is_array())
            json::objects(list, "calls", Call::fromJson);
    });
    return 0;
}
