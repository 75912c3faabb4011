#pragma once

#include <QString>

#include <exception>

namespace kestrolan {

// The user's message for any failure, in the language in effect. Only the server's error
// code decides the text; its own message is never shown.
QString errorText(const std::exception_ptr& error);

} // namespace kestrolan
