#pragma once

#include "platform/clock.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace kestrolan {

// Completes after `duration` on `clock`'s time base.
QCoro::Task<> delay(Clock& clock, std::chrono::milliseconds duration);

} // namespace kestrolan
