#include "cards/card_number.h"

#include <cstddef>
#include <cstdint>

namespace {

// The identifier's hex digits as bytes in reverse order, when they fit a built-in integer: a
// second reckoning to hold the long arithmetic against.
std::optional<std::uint64_t> reversedValue(const QString& uid)
{
    QByteArray digits;
    for (const QChar c : uid) {
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))
            digits += char(c.unicode());
    }
    if (digits.isEmpty() || digits.size() % 2 != 0 || digits.size() > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    for (qsizetype at = digits.size() - 2; at >= 0; at -= 2)
        value = value * 256 + digits.mid(at, 2).toULongLong(nullptr, 16);
    return value;
}

} // namespace

// Any tag identifier: a card number is digits only, without leading zeros beyond the padding
// of a 4-byte identifier, and is the identifier's reversed bytes as one number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString uid = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> number = kestrolan::cardNumberFromUid(uid);
    const std::optional<std::uint64_t> value = reversedValue(uid);
    if (value && (!number || number->toULongLong() != *value))
        __builtin_trap();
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
