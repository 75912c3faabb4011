/*
 * Runs the engine's call lifecycle: calls raised by location devices or the control side, forklift
 * steps (accept, arrive, complete, release), cancellation, the station's return loop, and the
 * board and active-call views. Calls live in m_calls, and m_callIndex maps each id to its list
 * position; here calls are only appended, and only reset clears both. Each change copies the call,
 * then sends call.offered to forklifts that may take it, call.withdrawn to those that no longer
 * may, and call.updated to the other concerned devices. Lists are ordered by call-type priority,
 * highest first, then oldest first.
 */
#include "core/body_fields.h"
#include "core/engine.h"

#include <algorithm>
#include <cmath>

namespace kestrolan::sim {

using namespace std::chrono;

namespace {

constexpr qsizetype maxRequestIdLength = 200;
constexpr qsizetype maxNoteLength = 500;

ApiError notOpen()
{
    return ApiError(
        409, QStringLiteral("CALL_NOT_OPEN"), QStringLiteral("The call is no longer open."));
}
ApiError taken()
{
    return ApiError(409, QStringLiteral("CALL_ALREADY_TAKEN"),
        QStringLiteral("Another forklift took this call."));
}
ApiError invalidTransition(const QString& action, CallStatus status)
{
    return ApiError(409, QStringLiteral("INVALID_TRANSITION"),
        QStringLiteral("Cannot ") + action + QStringLiteral(" a call that is ") + wireText(status)
            + QLatin1Char('.'));
}

} // namespace

// Throws a 404 ApiError for an unknown id; the returned reference is valid only until the next
// append to m_calls.
Call& Engine::call(const QString& callId)
{
    const auto it = m_callIndex.find(callId);
    if (it == m_callIndex.end())
        throw ApiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such call."));
    return m_calls[*it];
}

Call& Engine::addCall(Call c)
{
    // Any id already on the call is replaced; the index records the position the call is about to
    // take.
    c.id = QStringLiteral("call_") + QString::fromLatin1(randomToken(9));
    m_callIndex.insert(c.id, int(m_calls.size()));
    m_calls.append(std::move(c));
    return m_calls.last();
}

int Engine::priorityOf(const Call& c) const
{
    // A call of an unknown type sorts as priority 0.
    const CallType* type = m_facility.callType(c.callTypeId);
    return type ? type->priority : 0;
}

QList<Call> Engine::sorted(QList<Call> calls) const
{
    // e.g. calls of priority 2 created at 10:05, priority 2 at 10:00 and priority 5 sort as the 5,
    // then 10:00, then 10:05; the stable sort keeps list order for exact ties.
    std::stable_sort(calls.begin(), calls.end(), [this](const Call& a, const Call& b) {
        if (priorityOf(a) != priorityOf(b))
            return priorityOf(a) > priorityOf(b);
        return a.createdAt < b.createdAt;
    });
    return calls;
}

void Engine::seed()
{
    // Sample calls are rebuilt relative to the clock's current time, so their ages stay the same
    // whatever instant the clock shows.
    const Micros now = m_clock.now();
    QSet<QString> busy;
    for (const SeedCall& s : std::as_const(m_facility.seedCalls)) {
        Call c;
        c.locationId = s.locationId;
        c.callTypeId = s.callTypeId;
        c.targetLocationId = s.targetLocationId;
        c.note = s.note;
        // ageMinutes may be fractional; e.g. 2.5 puts createdAt 150 seconds before now.
        c.createdAt
            = now - duration_cast<microseconds>(duration<double, std::ratio<60>>(s.ageMinutes));
        // A seed status of waiting becomes a call completed now whose load waits, with
        // stationStatus set to waiting.
        if (s.status == QLatin1String("waiting")) {
            c.status = CallStatus::completed;
            c.stationStatus = QStringLiteral("waiting");
            c.completedAt = now;
            addCall(std::move(c));
            continue;
        }
        // An unrecognized status falls back to pending.
        c.status = callStatusFromWire(s.status).value_or(CallStatus::pending);
        if (c.isHeld()) {
            c.forkliftId = s.forkliftId;
            // With no forklift named, the first forklift that is neither busy nor the demo
            // forklift is chosen.
            for (const Forklift& f : m_facility.forklifts) {
                if (!c.forkliftId && !busy.contains(f.id) && f.id != m_facility.demoForkliftId)
                    c.forkliftId = f.id;
            }
            // A held seed call whose forklift is missing or already holds another job is demoted
            // to pending, keeping one job per forklift.
            if (!c.forkliftId || busy.contains(*c.forkliftId)) {
                c.status = CallStatus::pending;
                c.forkliftId.reset();
            } else {
                busy.insert(*c.forkliftId);
                // Accepted halfway between creation and now; e.g. a call created 10 minutes ago
                // counts as accepted 5 minutes ago.
                c.acceptedAt = c.createdAt + (now - c.createdAt) / 2;
            }
        }
        addCall(std::move(c));
    }
}

void Engine::reset()
{
    // Clears calls, request ids, accept timings and all three limiters, and signs out every
    // operator, but keeps paired devices and their tokens; then reseeds and tells every device to
    // sync.
    m_calls.clear();
    m_callIndex.clear();
    m_requestIds.clear();
    m_acceptSeconds.clear();
    m_pairingAttempts.clear();
    m_passwordAttempts.clear();
    m_operatorAttempts.clear();
    for (Device& d : m_devices)
        d.operatorId.reset();
    seed();
    announceSync(deviceIds());
}

Json Engine::activeCalls(const QString& deviceId)
{
    Device& d = device(deviceId);
    requireOperator(d);
    QList<Call> held;
    QList<Call> rest;
    // Location devices see open calls and waiting loads at or bound for their location; forklifts
    // see their own held job, then all pending calls; boards see all open calls.
    for (const Call& c : std::as_const(m_calls)) {
        switch (d.kind) {
        case DeviceKind::location:
            if ((c.isOpen() || c.isWaitingLoad())
                && (c.locationId == d.assignedId || c.targetLocationId == d.assignedId))
                rest.append(c);
            break;
        case DeviceKind::forklift:
            if (c.isHeld() && c.forkliftId == d.assignedId)
                held.append(c);
            else if (c.status == CallStatus::pending)
                rest.append(c);
            break;
        case DeviceKind::board:
            if (c.isOpen())
                rest.append(c);
            break;
        }
    }
    Json out = Json::array();
    // Held jobs come before the rest, each group in priority order.
    for (const Call& c : sorted(held) + sorted(rest))
        out.push_back(callJson(m_facility, c));
    return out;
}

std::pair<int, Json> Engine::createCall(const QString& deviceId, const nlohmann::json& body)
{
    Device& d = device(deviceId);
    // Device kind and operator are checked before the body, so those refusals come before a body
    // error.
    requireKind(d, DeviceKind::location);
    requireOperator(d);
    requireObject(body);
    const QString typeId = requiredField(body, "callTypeId");
    const QString requestId = requiredField(body, "clientRequestId");
    const auto targetId = optionalField(body, "targetLocationId");
    const auto note = optionalField(body, "note");
    // A request id made only of spaces counts as empty.
    if (requestId.trimmed().isEmpty() || requestId.size() > maxRequestIdLength)
        throw validationFailed(QStringLiteral("clientRequestId must have 1 to 200 characters."));
    if (note && note->size() > maxNoteLength)
        throw validationFailed(QStringLiteral("note must have at most 500 characters."));

    // The same request sent again (after a lost reply) gets the call it created.
    const QString requestKey = d.id + QLatin1Char('\n') + requestId;
    if (const auto known = m_requestIds.find(requestKey); known != m_requestIds.end()) {
        const Call& earlier = call(*known);
        // A repeat must name the same call type, and the same target if it names one; leaving the
        // target out on a repeat is accepted.
        if (earlier.callTypeId != typeId || (targetId && earlier.targetLocationId != targetId))
            throw validationFailed(
                QStringLiteral("clientRequestId was already used for another call."));
        return { 200, callJson(m_facility, earlier) };
    }

    const Location* location = m_facility.location(d.assignedId);
    const CallType* type = m_facility.callType(typeId);
    // A location with no callTypeIds list offers every type.
    if (!location || !type || (location->callTypeIds && !location->callTypeIds->contains(typeId)))
        throw validationFailed(QStringLiteral("This call type is not offered here."));

    std::optional<QString> target;
    // For a transport, an empty target list allows any location but this one (and no target at all
    // if none is given), a single target is used by default, and several require a choice.
    const QStringList targets = effectiveTargets(*type, location->id);
    if (!type->transport) {
        if (targetId)
            throw validationFailed(QStringLiteral("A simple call has no destination."));
    } else if (targetId) {
        const bool allowed
            = targets.isEmpty() ? *targetId != location->id : targets.contains(*targetId);
        if (!allowed || !m_facility.location(*targetId))
            throw ApiError(422, QStringLiteral("TARGET_INVALID"),
                QStringLiteral("This destination is not offered for this call type."));
        target = targetId;
    } else if (targets.size() == 1) {
        target = targets.first();
    } else if (targets.size() > 1) {
        throw ApiError(
            400, QStringLiteral("TARGET_REQUIRED"), QStringLiteral("Choose a destination."));
    }

    // One open top-level call per location and type; open return calls, which have a parent, do
    // not block a new call.
    for (const Call& c : std::as_const(m_calls)) {
        if (c.isOpen() && !c.parentCallId && c.locationId == location->id && c.callTypeId == typeId)
            throw ApiError(409, QStringLiteral("DUPLICATE_OPEN_CALL"),
                QStringLiteral("There is already an open call of this type here."));
    }

    Call fresh;
    fresh.locationId = location->id;
    fresh.callTypeId = typeId;
    fresh.targetLocationId = target;
    fresh.note = note;
    fresh.clientRequestId = requestId;
    fresh.raisedByDeviceId = d.id;
    fresh.createdAt = m_clock.now();
    Call& created = addCall(std::move(fresh));
    // The request id is recorded only once the call exists, so a refused request may be retried
    // with the same id.
    m_requestIds.insert(requestKey, created.id);
    // A copy is sent, because any later append can invalidate the reference into m_calls.
    const Call copy = created;
    offer(copy);
    return { 201, callJson(m_facility, copy) };
}

void Engine::offer(const Call& c)
{
    // The set difference keeps a forklift device from getting both call.offered and call.updated.
    const QSet<QString> forklifts = devicesOfKind(DeviceKind::forklift);
    send(forklifts, QStringLiteral("call.offered"), c);
    send(concerned(c) - forklifts, QStringLiteral("call.updated"), c);
}

Json Engine::act(const QString& deviceId, const QString& callId, const QString& action)
{
    Device& d = device(deviceId);
    if (action == QLatin1String("cancel")) {
        requireKind(d, DeviceKind::location);
        requireOperator(d);
        Call& c = call(callId);
        // A return call cannot be cancelled here.
        if (c.locationId != d.assignedId || c.parentCallId)
            throw ApiError(403, QStringLiteral("FORBIDDEN"),
                QStringLiteral("Only the calling location cancels its call."));
        if (!c.isOpen())
            throw notOpen();
        const bool wasPending = c.status == CallStatus::pending;
        c.status = CallStatus::cancelled;
        const Call copy = c;
        const QSet<QString> withdrawnFrom
            = wasPending ? devicesOfKind(DeviceKind::forklift) : QSet<QString>();
        send(withdrawnFrom, QStringLiteral("call.withdrawn"), copy);
        send(concerned(copy) - withdrawnFrom, QStringLiteral("call.updated"), copy);
        return callJson(m_facility, copy);
    }
    static const QStringList forkliftActions { QStringLiteral("accept"), QStringLiteral("arrive"),
        QStringLiteral("complete"), QStringLiteral("release") };
    if (!forkliftActions.contains(action))
        throw ApiError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Unknown action."));
    requireKind(d, DeviceKind::forklift);
    requireOperator(d);
    call(callId);
    // The device's assigned forklift acts, and the signed-in operator is recorded on accept.
    return forkliftAct(d.assignedId, callId, action, d.operatorId);
}

Json Engine::forkliftAct(const QString& forkliftId, const QString& callId, const QString& action,
    const std::optional<QString>& operatorId)
{
    Call& c = call(callId);
    const bool mine = c.isHeld() && c.forkliftId == forkliftId;
    if (action == QLatin1String("accept")) {
        // Accepting a call this forklift already holds returns it unchanged, so a repeated accept
        // succeeds.
        if (mine)
            return callJson(m_facility, c);
        if (c.isHeld())
            throw taken();
        if (!c.isOpen())
            throw notOpen();
        if (callHeldBy(forkliftId))
            throw ApiError(409, QStringLiteral("FORKLIFT_BUSY"),
                QStringLiteral("This forklift already has a job."));
        c.status = CallStatus::accepted;
        c.forkliftId = forkliftId;
        c.operatorId = operatorId;
        c.acceptedAt = m_clock.now();
        // The wait to acceptance is kept in whole seconds, with the accept instant, for the
        // board's daily average; e.g. created at 10:00:00 and accepted at 10:01:30.7 records 90.
        m_acceptSeconds.append(
            { *c.acceptedAt, duration_cast<seconds>(*c.acceptedAt - c.createdAt).count() });
        const Call copy = c;
        // Every other forklift's devices drop the offer; the taker's devices and the other
        // concerned devices get call.updated.
        const QSet<QString> others
            = devicesOfKind(DeviceKind::forklift) - devicesOfForklift(forkliftId);
        send(others, QStringLiteral("call.withdrawn"), copy);
        send(concerned(copy) - others, QStringLiteral("call.updated"), copy);
        return callJson(m_facility, copy);
    }

    // For arrive, complete or release on a call this forklift does not hold: another holder gives
    // taken, an open call nobody holds gives invalid transition, and a closed call gives not open.
    if (!mine) {
        if (c.isHeld())
            throw taken();
        if (c.isOpen())
            throw invalidTransition(action, c.status);
        throw notOpen();
    }
    const CallType* type = m_facility.callType(c.callTypeId);
    const bool transport = type && type->transport;
    const bool arrived = c.status == CallStatus::arrived;
    if (action == QLatin1String("release")) {
        // A job cannot be released once its forklift has arrived.
        if (arrived)
            throw invalidTransition(action, c.status);
        c.status = CallStatus::pending;
        c.forkliftId.reset();
        c.operatorId.reset();
        c.acceptedAt.reset();
        const Call copy = c;
        const QSet<QString> releasing = devicesOfForklift(forkliftId);
        // The call goes back on offer to every other forklift, while the releasing forklift's
        // devices get call.updated.
        QSet<QString> offeredTo = devicesOfKind(DeviceKind::forklift) - releasing;
        send(offeredTo, QStringLiteral("call.offered"), copy);
        send((concerned(copy) | releasing) - offeredTo, QStringLiteral("call.updated"), copy);
        return callJson(m_facility, copy);
    }
    // A simple job is done where the forklift arrives, so a second "arrive" finishes it; a
    // transport is picked up on arrival and finished at its destination.
    const bool completes
        = action == QLatin1String("complete") ? (arrived || !transport) : (arrived && !transport);
    // Cases: a transport goes arrive to arrived, then complete finishes it; a simple call goes
    // arrive to arrived, then a second arrive or complete finishes it; complete on an accepted
    // transport is refused.
    if (action == QLatin1String("complete") && !completes)
        throw invalidTransition(action, c.status);
    // arrive on an arrived transport changes nothing and returns the call as it is.
    if (!completes && arrived)
        return callJson(m_facility, c);
    if (completes) {
        c.status = CallStatus::completed;
        c.completedAt = m_clock.now();
        const Location* target
            = c.targetLocationId ? m_facility.location(*c.targetLocationId) : nullptr;
        // Only a top-level transport ending at a station leaves its load waiting there for the
        // station's finish or dismiss.
        if (transport && !c.parentCallId && target && target->isStation())
            c.stationStatus = QStringLiteral("waiting");
    } else {
        c.status = CallStatus::arrived;
    }
    const Call copy = c;
    send(concerned(copy), QStringLiteral("call.updated"), copy);
    return callJson(m_facility, copy);
}

Json Engine::stationAction(const QString& deviceId, const QString& callId, bool finish)
{
    Device& d = device(deviceId);
    requireKind(d, DeviceKind::location);
    requireOperator(d);
    Call& c = call(callId);
    // The call must be a waiting load bound for this device's location.
    if (!c.isWaitingLoad() || c.targetLocationId != d.assignedId)
        throw ApiError(409, QStringLiteral("NOT_AT_STATION"),
            QStringLiteral("This load is not waiting at this station."));
    c.stationStatus = finish ? QStringLiteral("returned") : QStringLiteral("dismissed");
    const Call original = c;
    send(concerned(original), QStringLiteral("call.updated"), original);
    if (!finish)
        return callJson(m_facility, original);

    // The return call runs from the station back to the original location with the same type and
    // is linked by parentCallId, so it neither blocks nor can be cancelled by its station.
    Call back;
    back.locationId = d.assignedId;
    back.callTypeId = original.callTypeId;
    back.targetLocationId = original.locationId;
    back.parentCallId = original.id;
    back.raisedByDeviceId = d.id;
    back.createdAt = m_clock.now();
    const Call copy = addCall(std::move(back));
    offer(copy);
    return callJson(m_facility, copy);
}

Json Engine::board(const QString& deviceId)
{
    // Called only to check that the device exists; a device of any kind may read the board.
    device(deviceId);
    Json plan;
    plan["widthM"] = m_facility.plan.widthM;
    plan["heightM"] = m_facility.plan.heightM;
    plan["shapes"] = m_planShapes;
    Json locations = Json::array();
    for (const Location& l : m_facility.locations)
        locations.push_back({ { "id", str(l.id) }, { "name", str(l.name) },
            { "xM", l.position.x() }, { "yM", l.position.y() } });
    plan["locations"] = locations;
    plan["image"] = m_facility.plan.imageVersion
        ? Json { { "version", str(*m_facility.plan.imageVersion) } }
        : Json(nullptr);

    QList<Call> open;
    for (const Call& c : std::as_const(m_calls)) {
        if (c.isOpen())
            open.append(c);
    }
    Json calls = Json::array();
    Json paths = Json::object();
    // A path is added only when both ends are known locations and the route network found a route.
    for (const Call& c : sorted(open)) {
        calls.push_back(callJson(m_facility, c));
        const Location* from = m_facility.location(c.locationId);
        const Location* to
            = c.targetLocationId ? m_facility.location(*c.targetLocationId) : nullptr;
        if (!from || !to)
            continue;
        if (const auto& path = route(*from, *to)) {
            Json points = Json::array();
            for (const QPointF& p : *path)
                points.push_back({ { "x", p.x() }, { "y", p.y() } });
            paths[str(c.id)] = points;
        }
    }

    // Today's figures count from local midnight of the simulated now, so moving the clock past
    // midnight starts them again.
    const Micros dayStart = startOfLocalDay(m_clock.now());
    int completed = 0;
    for (const Call& c : std::as_const(m_calls))
        completed
            += (c.status == CallStatus::completed && c.completedAt && *c.completedAt >= dayStart)
            ? 1
            : 0;
    qint64 total = 0;
    int accepted = 0;
    for (const auto& [at, secs] : std::as_const(m_acceptSeconds)) {
        if (at >= dayStart) {
            total += secs;
            ++accepted;
        }
    }

    Json out;
    out["project"] = { { "name", str(m_facility.name) } };
    out["plan"] = plan;
    out["calls"] = calls;
    out["paths"] = paths;
    // The average is rounded to the nearest second and is null when nothing was accepted today;
    // e.g. 30 and 45 seconds average 37.5, which rounds to 38.
    out["today"] = { { "completed", completed },
        { "avgAcceptSeconds",
            accepted ? Json(qint64(std::llround(double(total) / accepted))) : Json(nullptr) } };
    out["lateAfterMinutes"] = m_facility.lateAfterMinutes;
    return out;
}

const std::optional<QList<QPointF>>& Engine::route(const Location& from, const Location& to)
{
    // Cached per ordered pair of location ids, a result of no path included, so a missing route is
    // not searched for again.
    const QString key = from.id + QLatin1Char('\n') + to.id;
    auto it = m_routeCache.find(key);
    if (it == m_routeCache.end())
        it = m_routeCache.insert(key, m_routes.path(from.position, to.position));
    return *it;
}

std::optional<Call> Engine::callHeldBy(const QString& forkliftId) const
{
    // accept keeps one held call per forklift, so the first match is its job.
    for (const Call& c : m_calls) {
        if (c.isHeld() && c.forkliftId == forkliftId)
            return c;
    }
    return std::nullopt;
}

QList<Call> Engine::pendingCalls() const
{
    QList<Call> out;
    for (const Call& c : m_calls) {
        if (c.status == CallStatus::pending)
            out.append(c);
    }
    // Sorted, so the demo driver takes the most urgent pending call first.
    return sorted(out);
}

// No device, operator, duplicate, target-list or transport check applies here, so any known
// location, type and destination may be combined.
Json Engine::raiseCall(const nlohmann::json& body)
{
    requireObject(body);
    const QString locationId = requiredField(body, "locationId");
    const QString typeId = requiredField(body, "callTypeId");
    const auto target = optionalField(body, "targetLocationId");
    if (!m_facility.location(locationId) || !m_facility.callType(typeId)
        || (target && !m_facility.location(*target)))
        throw validationFailed(QStringLiteral("Unknown location, call type or destination."));
    Call fresh;
    fresh.locationId = locationId;
    fresh.callTypeId = typeId;
    fresh.targetLocationId = target;
    fresh.note = optionalField(body, "note");
    fresh.createdAt = m_clock.now();
    const Call copy = addCall(std::move(fresh));
    offer(copy);
    return callJson(m_facility, copy);
}

} // namespace kestrolan::sim
