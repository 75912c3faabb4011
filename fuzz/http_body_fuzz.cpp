#include "api/http_body.h"
#include "errors/errors.h"

#include <cstddef>
#include <cstdint>

// The first line is the content type, the rest the body: only `FormatError` may refuse it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? input : input.left(newline);
    const QByteArray body = newline < 0 ? QByteArray() : input.mid(newline + 1);
    try {
        const QString text = kestrolan::decodeBody(body, contentType);
        kestrolan::parseBody(text);
    } catch (const kestrolan::FormatError&) {
    }
    return 0;
}
