/*
 * Rules over lists of calls, kept apart from any state: each function reads only its arguments.
 * They give each action its word, tell a server refusal from a request lost on the way, find a
 * forklift's current job and its next step, judge from a later list whether a step took effect,
 * and split the list as one station sees it.
 */
#include "calls/call_rules.h"

#include "errors/errors.h"

#include <algorithm>

namespace kestrolan {

QString actionName(CallAction action)
{
    switch (action) {
    case CallAction::accept:
        return QStringLiteral("accept");
    case CallAction::arrive:
        return QStringLiteral("arrive");
    case CallAction::complete:
        return QStringLiteral("complete");
    case CallAction::release:
        return QStringLiteral("release");
    case CallAction::cancel:
        return QStringLiteral("cancel");
    }
    // Reached only for a value outside the five named actions, which then yields an empty string.
    return {};
}

bool needsOperator(const std::exception_ptr& failure)
{
    return isRefusal(failure, QLatin1StringView("OPERATOR_REQUIRED"));
}

bool lostOnTheWay(const std::exception_ptr& failure)
{
    // The failure is rethrown only to test its type. Anything other than a lost connection or a
    // timeout, a server refusal included, yields false.
    try {
        std::rethrow_exception(failure);
    } catch (const ConnectionError&) {
        return true;
    } catch (const TimeoutError&) {
        return true;
    } catch (...) {
    }
    return false;
}

bool waitsAtStation(const Call& call)
{
    return call.stationStatus == QLatin1String("waiting");
}

namespace {

bool held(const Call& call)
{
    return call.status == CallStatus::accepted || call.status == CallStatus::inProgress
        || call.status == CallStatus::arrived;
}

} // namespace

std::optional<Call> currentJob(const std::vector<Call>& calls)
{
    // Only the first held call counts: if two are held, the one listed first is the job.
    const auto job = std::find_if(calls.begin(), calls.end(), held);
    if (job == calls.end())
        return std::nullopt;
    return *job;
}

JobStep nextStep(const Call& job)
{
    // A call of any flow other than transport has a single step. A transport job goes accepted →
    // pickedUp (arrive, not green), then, once its status is arrived, → droppedOff (complete,
    // green).
    if (job.flow != CallFlow::transport)
        return { JobStep::Label::arrived, CallAction::arrive, true };
    if (job.status == CallStatus::arrived)
        return { JobStep::Label::droppedOff, CallAction::complete, true };
    return { JobStep::Label::pickedUp, CallAction::arrive, false };
}

bool releasable(const Call& job)
{
    // Any status other than arrived, inProgress included, can still be handed back.
    return job.status != CallStatus::arrived;
}

bool stepTookEffect(const Call& before, CallAction action, const std::vector<Call>& after)
{
    const auto found = std::find_if(
        after.begin(), after.end(), [&](const Call& call) { return call.id == before.id; });
    // A forklift is listed its own jobs and the calls still offered.
    const bool heldNow = found != after.end() && held(*found);
    switch (action) {
    case CallAction::accept:
        return heldNow;
    case CallAction::arrive:
        // An arrive on a call that already stood arrived ends it, so it took effect when the call
        // is no longer held. A first arrive took effect only when the call is still held and now
        // arrived.
        if (before.status == CallStatus::arrived)
            return !heldNow;
        return heldNow && found->status == CallStatus::arrived;
    case CallAction::complete:
    case CallAction::release:
    case CallAction::cancel:
        // A call missing from `after` counts as left, just as one listed but no longer held does.
        return !heldNow;
    }
    return false;
}

LocationCalls splitLocationCalls(
    const std::vector<Call>& calls, const std::optional<QString>& locationId)
{
    LocationCalls split;
    QSet<QString> seen;
    for (const Call& call : calls) {
        // A call the server lists twice counts once, where it was first listed.
        if (seen.contains(call.id))
            continue;
        seen.insert(call.id);
        // The same three tests as `cancellable`, so a type's button is disabled exactly while the
        // station has a call of that type it could cancel.
        if (fromHere(call, locationId) && !returnTrip(call) && !waitsAtStation(call))
            split.openTypes.insert(call.callTypeId);
        // A waiting load counts as this station's only when its target is this station. One bound
        // elsewhere, and every call when `locationId` is empty, goes to `openCalls`.
        if (waitsAtStation(call) && locationId && call.targetLocationId == *locationId)
            split.waitingLoads.push_back(call);
        else
            split.openCalls.push_back(call);
    }
    return split;
}

bool returnTrip(const Call& call)
{
    return call.parentCallId.has_value();
}

bool fromHere(const Call& call, const std::optional<QString>& locationId)
{
    // Without a location nothing is from here.
    return locationId && call.locationId == *locationId;
}

bool cancellable(const Call& call, const std::optional<QString>& locationId)
{
    return fromHere(call, locationId) && !returnTrip(call) && !waitsAtStation(call);
}

} // namespace kestrolan
