#include "server/server_config.h"

#include <cstddef>
#include <cstdint>

// Any typed address: a normalised address is stored as it is and normalised again when read
// back from server.txt, so it must come out of normalising unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> address = kestrolan::ServerConfig::normalize(input);
    if (!address)
        return 0;
    if (kestrolan::ServerConfig::normalize(*address) != address)
        __builtin_trap();
    kestrolan::ServerConfig::label(*address);
    return 0;
}
