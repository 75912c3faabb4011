/*
 * Parses an HTTP/1.x request head into an HttpRequest and builds the JSON, error and empty replies
 * that the server writes with a reason phrase. Header lookup, path and query are all read from the
 * raw target and header list on demand. Nothing is stored apart from the parsed request.
 */
#include "core/http_message.h"

#include <QUrl>

namespace kestrolan::sim {

// A repeated header yields its first value. An absent header gives an empty array, which cannot be
// told apart from an empty value.
QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpRequest::path() const
{
    // Only the part before the first '?' is the path, and it is percent-decoded, so "/a%20b?x=1"
    // gives "/a b".
    const qsizetype q = target.indexOf('?');
    return QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
}

QUrlQuery HttpRequest::query() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QUrlQuery() : QUrlQuery(QString::fromUtf8(target.mid(q + 1)));
}

std::optional<HttpRequest> parseRequestHead(const QByteArray& head, QString* problem)
{
    QList<QByteArray> lines = head.split('\n');
    // The request line must split on single spaces into exactly three parts; trimmed drops its
    // trailing carriage return. A double space makes an empty fourth part and is refused.
    const QList<QByteArray> first = lines.takeFirst().trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.")) {
        *problem = QStringLiteral("Malformed request line.");
        return std::nullopt;
    }
    HttpRequest request;
    request.method = first[0];
    request.target = first[1];
    request.version = first[2];
    for (const QByteArray& raw : std::as_const(lines)) {
        // Splitting on '\n' leaves each CRLF line with a '\r' to drop. A line with no colon, or
        // one starting with a colon, is refused; the value is trimmed but the name is kept as
        // sent.
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            *problem = QStringLiteral("Malformed header line.");
            return std::nullopt;
        }
        request.headers.append({ line.left(colon), line.mid(colon + 1).trimmed() });
    }
    return request;
}

HttpReply HttpReply::json(int status, const Json& value)
{
    return { status, "application/json", QByteArray::fromStdString(value.dump()), {} };
}

HttpReply HttpReply::error(int status, const QString& code, const QString& message)
{
    return json(status, errorJson(code, message));
}

HttpReply HttpReply::noContent()
{
    return { 204, {}, {}, {} };
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    // Codes without a listed phrase still get a reason word, so the status line keeps its three
    // parts.
    default:
        return "Status";
    }
}

} // namespace kestrolan::sim
