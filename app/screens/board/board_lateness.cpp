/*
 * Judges which calls are late against a snapshot's threshold, and derives from that the set of
 * locations with late calls and their count, both measured at one moment `now`.
 */
#include "screens/board/board_lateness.h"

#include "screens/shared/call_age.h"

#include <algorithm>

namespace kestrolan {

bool isLate(const Call& call, const BoardData& data, std::chrono::system_clock::time_point now)
{
    // Only pending calls count. With a threshold of 5, a call pending for exactly 5 whole minutes
    // is already late.
    return call.status == CallStatus::pending
        && minutesSince(call.createdAt, now) >= data.lateAfterMinutes;
}

QSet<QString> lateLocations(const BoardData& data, std::chrono::system_clock::time_point now)
{
    QSet<QString> late;
    for (const Call& call : data.calls) {
        if (isLate(call, data, now))
            late.insert(call.locationId);
    }
    return late;
}

int lateCount(const BoardData& data, std::chrono::system_clock::time_point now)
{
    return int(std::count_if(data.calls.begin(), data.calls.end(),
        [&data, now](const Call& call) { return isLate(call, data, now); }));
}

} // namespace kestrolan
