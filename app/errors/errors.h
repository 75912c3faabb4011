#pragma once

#include <QString>

#include <exception>

namespace kestrolan {

//! Base of every failure this program throws. `what()` is the error's text form, meant for
//! diagnostics only: users see `errorText`, never this text.
class Error : public std::exception {
public:
    explicit Error(QString text);
    const char* what() const noexcept override;
    QString text() const { return m_text; }

private:
    QString m_text;
    QByteArray m_utf8;
};

//! A reply with status 400 or above.
class ApiException : public Error {
public:
    ApiException(int status, QString code, QString message);
    const int status;
    const QString code;
    const QString message;
};

//! A bad address, a body that is not valid JSON or not valid in its charset.
class FormatError : public Error {
public:
    using Error::Error;
};

//! A reply whose JSON does not have the record's shape.
class RecordError : public Error {
public:
    using Error::Error;
};

//! No reply head within the request's limit.
class TimeoutError : public Error {
public:
    using Error::Error;
};

//! Name not resolved, connection refused or reset, TLS failure.
class ConnectionError : public Error {
public:
    using Error::Error;
};

//! The secure key store or the preferences store failed.
class StoreError : public Error {
public:
    using Error::Error;
};

//! A call that waited for the network longer than a press may wait, and was never sent.
class UnsentCallError : public Error {
public:
    using Error::Error;
};

//! Whether `failure` is the server's refusal with `code`: "OPERATOR_REQUIRED" sends a forklift
//! back to the operator sign-in from wherever it was refused.
bool isRefusal(const std::exception_ptr& failure, QLatin1StringView code);

} // namespace kestrolan
