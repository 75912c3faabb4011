#pragma once

#include "api/board_data.h"

#include <QSet>
#include <QString>

#include <chrono>

namespace kestrolan {

// A call is late once it has waited for a forklift, still unaccepted, for the snapshot's
// threshold in whole minutes.
bool isLate(const Call& call, const BoardData& data, std::chrono::system_clock::time_point now);
// The ids of the locations with at least one late call.
QSet<QString> lateLocations(const BoardData& data, std::chrono::system_clock::time_point now);
int lateCount(const BoardData& data, std::chrono::system_clock::time_point now);

} // namespace kestrolan
