#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kestrolan {

// The contactless "get data" command of PC/SC readers: the identifier of the card on the
// reader (FF CA 00 00, and 00 for "all of it").
inline constexpr unsigned char getUidCommand[] = { 0xFF, 0xCA, 0x00, 0x00, 0x00 };

// The identifier in a reply to `getUidCommand`, as hexadecimal text: the bytes before the
// status word, when the status is 90 00 and there is at least one. None for any other status
// (6A 81: the card does not support it; 63 00: the reader could not read it) and for a reply
// too short to hold a status.
std::optional<QString> uidFromGetDataReply(const QByteArray& reply);

// The status word that ends `reply` as four hexadecimal digits, for a warning; empty when the
// reply is too short to hold one.
QString statusOfReply(const QByteArray& reply);

} // namespace kestrolan
