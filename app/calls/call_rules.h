#pragma once

#include "api/models.h"

#include <QSet>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace kestrolan {

// What a device asks of the server about a call; each goes out as a word of its own.
enum class CallAction { accept, arrive, complete, release, cancel };

// The word the server knows `action` by, as the last segment of the request's path.
QString actionName(CallAction action);

// Whether `failure` is the server's refusal for want of a signed-in driver: the root then
// re-reads the device record, which leads to the sign-in.
bool needsOperator(const std::exception_ptr& failure);

// Whether the request or its reply was lost on the way (no connection, or no reply head in
// time): the server may or may not have done what was asked.
bool lostOnTheWay(const std::exception_ptr& failure);

// A load brought to its destination that waits there for the station to send it back or
// remove it.
bool waitsAtStation(const Call& call);

// The call a forklift works on: the first of the list it has accepted and not finished.
std::optional<Call> currentJob(const std::vector<Call>& calls);

// The one next step of a job, offered as the big button.
struct JobStep {
    enum class Label { arrived, pickedUp, droppedOff };
    Label label;
    // Arriving (at a simple call's place or at a load's pick-up) or completing.
    CallAction action;
    // Steps that end at the place (arriving at a simple call, dropping a load off) are green;
    // picking up is in the theme's primary colour.
    bool green;

    friend bool operator==(const JobStep&, const JobStep&) = default;
};

JobStep nextStep(const Call& job);
// A job can be handed back until the forklift has arrived.
bool releasable(const Call& job);
// Whether a forklift's list `after`, fetched after `action` on the call that stood as `before`,
// shows that the step took effect: the call became its job (accept), reached the place
// (arrive), or left its hands (complete, a simple job's second arrive, release).
bool stepTookEffect(const Call& before, CallAction action, const std::vector<Call>& after);

// The active list as one station sees it.
struct LocationCalls {
    // Call types with an open call from this station: their buttons are disabled.
    QSet<QString> openTypes;
    // Loads brought here that wait for the station to send them back or remove them.
    std::vector<Call> waitingLoads;
    // Everything else, in list order.
    std::vector<Call> openCalls;
};

// Each call once, at its first place in `calls`.
LocationCalls splitLocationCalls(
    const std::vector<Call>& calls, const std::optional<QString>& locationId);

// A load sent back to where it came from: the trip a station's "done" started.
bool returnTrip(const Call& call);
// Whether `call` was raised at the station `locationId`.
bool fromHere(const Call& call, const std::optional<QString>& locationId);
// Only a station's own first trip may be cancelled from here, in any status.
bool cancellable(const Call& call, const std::optional<QString>& locationId);

} // namespace kestrolan
