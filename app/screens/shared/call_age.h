#pragma once

#include "api/models.h"

#include <chrono>

namespace kestrolan {

// Whole minutes since `createdAt`; a device clock behind the server's counts as 0.
int minutesSince(Timestamp createdAt, std::chrono::system_clock::time_point now);

} // namespace kestrolan
