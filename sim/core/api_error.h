#pragma once

#include <QString>

#include <stdexcept>

namespace kestrolan::sim {

// A refusal of the device API: becomes the reply's status and its `code`/`message` body.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, QString code, QString message)
        : std::runtime_error(code.toStdString())
        , status(status)
        , code(std::move(code))
        , message(std::move(message))
    {
    }
    const int status;
    const QString code;
    const QString message;
};

} // namespace kestrolan::sim
