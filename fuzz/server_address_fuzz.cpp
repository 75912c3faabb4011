#include "server/server_config.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

// Any typed address: a normalised address is stored as it is and normalised again when read
// back from server.txt, so it must come out of normalising unchanged; and the server check
// builds its URL from it, which must hold a host, or a good address would be "unreachable".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> address = kestrolan::ServerConfig::normalize(input);
    if (!address)
        return 0;
    if (kestrolan::ServerConfig::normalize(*address) != address)
        __builtin_trap();
    const QUrl health(*address + QLatin1String("/health"), QUrl::StrictMode);
    if (!health.isValid() || health.host().isEmpty())
        __builtin_trap();
    kestrolan::ServerConfig::label(*address);
    return 0;
}
