/*
 * Turns a tag's hex identifier into its decimal card number: the hex digits are kept, their byte
 * order is reversed, and the result is converted with big numbers in base 10^9, so an identifier
 * of any length converts exactly.
 */
#include "cards/card_number.h"

#include <cstdint>
#include <vector>

namespace kestrolan {

namespace {

// The largest 4-byte number, 4294967295, has 10 digits.
constexpr int paddedLength = 10;
constexpr qsizetype paddedBytes = 4;

// Base 10^9 digits, least significant first: a tag's identifier may be longer than any
// built-in integer.
constexpr std::uint32_t limbBase = 1'000'000'000;
constexpr int limbDigits = 9;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::uint32_t hexValue(QChar digit)
{
    const char16_t c = digit.unicode();
    if (c <= u'9')
        return c - u'0';
    // Only hex digits reach here; `| 0x20` lowers a letter, so 'B' gives 'b', which is 11.
    return (c | 0x20) - u'a' + 10;
}

QString decimalOf(const QString& hex)
{
    // Each hex digit multiplies the number by 16 and adds the digit, with the carry passed up
    // through the limbs. For "1F": 1, then 1*16+15 = 31.
    std::vector<std::uint32_t> limbs { 0 };
    for (const QChar digit : hex) {
        std::uint64_t carry = hexValue(digit);
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t value = std::uint64_t(limb) * 16 + carry;
            limb = std::uint32_t(value % limbBase);
            carry = value / limbBase;
        }
        if (carry > 0)
            limbs.push_back(std::uint32_t(carry));
    }
    // Only the top limb goes unpadded; lower limbs keep their inner zeros, so limbs {5, 1} give
    // "1000000005".
    QString decimal = QString::number(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb)
        decimal += QStringLiteral("%1").arg(*limb, limbDigits, 10, QLatin1Char('0'));
    return decimal;
}

} // namespace

std::optional<QString> cardNumberFromUid(const QString& uid)
{
    QString digits;
    for (const QChar c : uid) {
        if (isHexDigit(c))
            digits += c;
    }
    // An odd count leaves half a byte, so there is no number.
    if (digits.isEmpty() || digits.size() % 2 != 0)
        return std::nullopt;
    QString reversed;
    reversed.reserve(digits.size());
    // Pairs are taken from the end: "04A1B2" becomes "B2A104".
    for (qsizetype at = digits.size() - 2; at >= 0; at -= 2)
        reversed += digits.mid(at, 2);
    const QString decimal = decimalOf(reversed);
    // "01:00:00:00" is reversed to "00000001", which is 1, and is padded to "0000000001".
    if (digits.size() / 2 == paddedBytes)
        return decimal.rightJustified(paddedLength, QLatin1Char('0'));
    return decimal;
}

} // namespace kestrolan
