#include "nfc/card_number.h"

#include <cstddef>
#include <cstdint>

// Any tag identifier: a card number is digits only, without leading zeros beyond the padding
// of a 4-byte identifier.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString uid = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> number = kestrolan::cardNumberFromUid(uid);
    if (!number)
        return 0;
    if (number->isEmpty())
        __builtin_trap();
    for (const QChar c : *number) {
        if (c < u'0' || c > u'9')
            __builtin_trap();
    }
    const bool padded = number->size() == 10;
    if (number->size() > 1 && !padded && number->startsWith(QLatin1Char('0')))
        __builtin_trap();
    return 0;
}
