/*
 * Splits a PC/SC reply into its data and the two-byte status word that ends it, giving either as
 * uppercase hexadecimal text.
 */
#include "cards/get_data_reply.h"

namespace kestrolan {

namespace {

constexpr qsizetype statusLength = 2;

} // namespace

std::optional<QString> uidFromGetDataReply(const QByteArray& reply)
{
    // Example: 04 A1 90 00 gives "04A1"; a bare 90 00 gives none, since no data precedes it.
    if (reply.size() <= statusLength || !reply.endsWith(QByteArrayLiteral("\x90\x00")))
        return std::nullopt;
    return QString::fromLatin1(reply.first(reply.size() - statusLength).toHex().toUpper());
}

QString statusOfReply(const QByteArray& reply)
{
    if (reply.size() < statusLength)
        return QString();
    return QString::fromLatin1(reply.last(statusLength).toHex().toUpper());
}

} // namespace kestrolan
