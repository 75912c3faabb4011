#include "screens/shared/call_type_look.h"

#include <cstddef>
#include <cstdint>

// Any colour text from the server gives a valid opaque colour.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QColor colour = kestrolan::parseHex(text);
    if (!colour.isValid() || colour.alpha() != 255)
        __builtin_trap();
    return 0;
}
