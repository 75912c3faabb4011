#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace kestrolan {

// One category per subsystem, quiet below info. Warnings go where Qt sends them (stderr, the
// debugger output on Windows); QT_LOGGING_RULES="kestrolan.*.debug=true" turns on more.
// Never log a token, a password or a request body.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
Q_DECLARE_LOGGING_CATEGORY(lcRealtime)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcCalls)
Q_DECLARE_LOGGING_CATEGORY(lcBoard)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcCards)

// A failure's kind and what it says about itself, for a warning: the type of error and its
// status or code, never a server message that might echo what was sent.
QString describeFailure(const std::exception_ptr& failure);

} // namespace kestrolan
