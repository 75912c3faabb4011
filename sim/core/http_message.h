#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QUrlQuery>

#include <optional>
#include <utility>

namespace kestrolan::sim {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QByteArray target; // path and query exactly as sent
    QByteArray version;
    HeaderList headers; // in the order sent, names as sent
    QByteArray body;
    QHostAddress peer;

    QByteArray header(QByteArrayView name) const;
    QString path() const;
    QUrlQuery query() const;
};

// The request line and header lines of a head, the bytes before its blank line; nothing, with
// the reason in `problem`, when either is malformed. The peer and body are left to the caller.
std::optional<HttpRequest> parseRequestHead(const QByteArray& head, QString* problem);

struct HttpReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    HeaderList headers;

    static HttpReply json(int status, const Json& value);
    static HttpReply error(int status, const QString& code, const QString& message);
    static HttpReply noContent();
};

QByteArray reasonPhrase(int status);

} // namespace kestrolan::sim
