#include "core/http_message.h"

#include <cstddef>
#include <cstdint>

// Any request head a client may send the simulator: parsed or refused with a reason; a parsed
// request's header names are not empty and end before the first colon, its values are trimmed,
// and its path, query and headers read without failing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray head(reinterpret_cast<const char*>(data), qsizetype(size));
    QString problem;
    const std::optional<kestrolan::sim::HttpRequest> request
        = kestrolan::sim::parseRequestHead(head, &problem);
    if (!request) {
        if (problem.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (!request->version.startsWith("HTTP/1."))
        __builtin_trap();
    for (const auto& [name, value] : request->headers) {
        if (name.isEmpty() || name.contains(':') || value != value.trimmed())
            __builtin_trap();
    }
    request->path();
    request->query().queryItems(QUrl::FullyDecoded);
    request->header("content-length").toLongLong();
    return 0;
}
