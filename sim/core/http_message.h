#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QUrlQuery>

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
