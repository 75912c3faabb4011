#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

class QNetworkReply;

namespace kestrolan {

//! Decodes a reply body by its content type: UTF-8 for application/json without a charset;
//! by the charset when it names UTF-8, ISO-8859-1 or US-ASCII (any registered alias);
//! ISO-8859-1 otherwise. Bytes invalid in that charset throw `FormatError`.
QString decodeBody(const QByteArray& body, const QByteArray& contentType);

//! Nothing for an empty text, otherwise any JSON value. Throws `FormatError` if not JSON or
//! nested more than 64 deep.
std::optional<nlohmann::json> parseBody(const QString& text);

//! Whether a finished reply carries an HTTP status from the server, as opposed to a failure
//! to connect, a TLS failure, an abort or a connection lost before the reply completed.
bool isHttpReply(const QNetworkReply& reply);

//! Whether `received` bytes fall short of the length the reply's head promised: the connection
//! ended mid-way, which Qt reports as a reply finished without an error.
bool isCutShort(const QNetworkReply& reply, qsizetype received);

} // namespace kestrolan
