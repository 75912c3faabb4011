#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

namespace kestrolan {

// Starts a task that nobody waits for. A failure that escapes it has nowhere to go, so it
// leaves one warning in `category` naming `what` failed, and ends there.
void detach(QCoro::Task<> task, const QLoggingCategory& category, const char* what);

} // namespace kestrolan
