/*
 * Turns a creation timestamp into whole elapsed minutes, never below zero.
 */
#include "screens/shared/call_age.h"

#include <algorithm>

namespace kestrolan {

int minutesSince(Timestamp createdAt, std::chrono::system_clock::time_point now)
{
    // duration_cast truncates, so 119 seconds count as 1 minute.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - createdAt);
    return std::max(0, static_cast<int>(minutes.count()));
}

} // namespace kestrolan
