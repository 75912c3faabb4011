#pragma once

#include "api/models.h"

#include <QString>

#include <chrono>

namespace kestrolan {

// A time in seconds as the board's figures write it: "5 min 7 s", or "42 s" under a minute.
// Hours are not used: 3725 s is "62 min 5 s".
QString _duration(int seconds);
// How long a call has waited, in whole minutes: "1 h 5 min", or "12 min" under an hour.
QString waitedText(int minutes);
// A call's state as the board names it: waiting, load picked up, and on the way for every other
// status.
QString boardStatusText(CallStatus status);
// The hour and minute of `time` as the current language writes a time of day.
QString timeOfDay(std::chrono::system_clock::time_point time);

} // namespace kestrolan
