#pragma once

#include <QString>

#include <optional>

namespace kestrolan {

// The card number printed on an operator card, from the identifier an NFC tag reports (hex
// digits, any separators): the identifier's bytes read in reverse order as one unsigned number
// of any length, in decimal. A 4-byte identifier is padded with zeros to 10 digits, as card
// readers that type the number do. None when no digits or an odd number of them are left.
std::optional<QString> cardNumberFromUid(const QString& uid);

} // namespace kestrolan
