#pragma once

#include "api/models.h"
#include "screens/shared/call_age.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace kestrolan {

// The active list as one station sees it.
struct LocationCalls {
    // Call types with an open call from this station: their buttons are disabled.
    QSet<QString> openTypes;
    // Loads brought here that wait for the station to send them back or remove them.
    std::vector<Call> waitingLoads;
    // Everything else, in list order.
    std::vector<Call> openCalls;
};

LocationCalls splitLocationCalls(
    const std::vector<Call>& calls, const std::optional<QString>& locationId);

QString openCallTitle(const Call& call);
QString openCallStatus(const Call& call, const std::optional<QString>& locationId, int minutes);
// Only a station's own first trip may be cancelled from here, in any status.
bool cancellable(const Call& call, const std::optional<QString>& locationId);

} // namespace kestrolan
