#include "api/http_body.h"

#include "errors/errors.h"

#include <QList>
#include <QNetworkReply>
#include <QStringDecoder>

namespace kestrolan {

namespace {

enum class Charset { utf8, latin1, ascii };

// Far deeper than any reply of the device API. Copying a value recurses once a level (a board
// snapshot keeps each plan shape whole), so a reply nested a hundred thousand deep would
// overflow the stack.
constexpr int maxDepth = 64;

bool among(const QByteArray& name, std::initializer_list<const char*> aliases)
{
    for (const char* alias : aliases) {
        if (name.compare(alias, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<Charset> charsetNamed(const QByteArray& name)
{
    if (among(name, { "utf-8", "csUTF8" }))
        return Charset::utf8;
    if (among(name,
            { "iso-8859-1", "iso-ir-100", "iso_8859-1", "iso_8859-1:1987", "latin1", "l1", "ibm819",
                "cp819", "csisolatin1" }))
        return Charset::latin1;
    if (among(name,
            { "us-ascii", "ascii", "iso-ir-6", "ansi_x3.4-1968", "ansi_x3.4-1986",
                "iso_646.irv:1991", "iso646-us", "us", "ibm367", "cp367", "csascii" }))
        return Charset::ascii;
    return std::nullopt;
}

Charset charsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().compare("charset", Qt::CaseInsensitive))
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return charsetNamed(value).value_or(Charset::latin1);
    }
    return mediaType.compare("application/json", Qt::CaseInsensitive) == 0 ? Charset::utf8
                                                                           : Charset::latin1;
}

} // namespace

QString decodeBody(const QByteArray& body, const QByteArray& contentType)
{
    switch (charsetOf(contentType)) {
    case Charset::latin1:
        return QString::fromLatin1(body);
    case Charset::ascii:
        for (const char byte : body) {
            if (static_cast<unsigned char>(byte) > 0x7F)
                throw FormatError(QStringLiteral("The reply is not valid US-ASCII"));
        }
        return QString::fromLatin1(body);
    case Charset::utf8:
        break;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw FormatError(QStringLiteral("The reply is not valid UTF-8"));
    return text;
}

bool isHttpReply(const QNetworkReply& reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    // Qt reports HTTP error statuses with codes above 200; the codes below are failures of
    // the connection or the proxy, such as a reply cut off in the middle of its body.
    return reply.error() == QNetworkReply::NoError || int(reply.error()) > 200;
}

bool isCutShort(const QNetworkReply& reply, qsizetype received)
{
    // A body the transport decoded (gzip) has a length of its own.
    const QByteArray encoding = reply.rawHeader("content-encoding").trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
        return false;
    bool known = false;
    const qint64 promised = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return known && received < promised;
}

std::optional<nlohmann::json> parseBody(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const auto refuseDeep = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth >= maxDepth)
            throw FormatError(QStringLiteral("The reply is nested too deeply"));
        return true;
    };
    try {
        return nlohmann::json::parse(text.toStdString(), refuseDeep);
    } catch (const nlohmann::json::exception&) {
        throw FormatError(QStringLiteral("The reply is not JSON"));
    }
}

} // namespace kestrolan
