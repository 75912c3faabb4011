/*
 * Keeps at most one outgoing call per call type id and carries each call through `sendCall`. An
 * entry starts as sending. A request lost on the way turns it waiting, which arms a probe timer
 * with doubling pauses and an expiry timer. `serverAnswered` resends every waiting entry, and
 * waiting entries older than `keepFor` are dropped. Results come out through `sent`, `failed` and
 * `dropped`, and every change of the entries emits `changed`. After `clear`, the queue accepts
 * nothing more.
 */
#include "calls/call_queue.h"

#include "api/api_client.h"
#include "calls/call_rules.h"
#include "calls/send_call.h"
#include "errors/errors.h"
#include "platform/detach.h"
#include "platform/log.h"
#include "platform/outcome.h"

#include <QPointer>

#include <algorithm>

namespace kestrolan {

namespace {

// The worker took the call back while its request was already on the way, and the server made
// it: it goes again at once, as a cancel.
QCoro::Task<> cancelWithdrawn(ApiClient& api, QString callId)
{
    // The outcome of this cancel is not inspected here.
    co_await api.act(callId, actionName(CallAction::cancel));
}

} // namespace

CallQueue::CallQueue(ApiClient& api, Clock& clock, std::function<void()> probe,
    std::function<QCoro::Task<bool>()> listed, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_clock(clock)
    , m_probe(std::move(probe))
    , m_listed(std::move(listed))
    , m_probeTimer(clock.createTimer())
    , m_expiryTimer(clock.createTimer())
{
    connect(m_probeTimer.get(), &Timer::timeout, this, [this] {
        // The count rises before the timer is rearmed, so each pause doubles the previous one
        // until it reaches `longestProbe`.
        ++m_probes;
        armProbe();
        m_probe();
    });
    connect(m_expiryTimer.get(), &Timer::timeout, this, &CallQueue::expire);
}

CallQueue::~CallQueue() = default;

void CallQueue::send(const QString& callTypeId, const QString& clientRequestId,
    std::optional<QString> targetLocationId)
{
    // A second press for a call type that is already queued is ignored, whatever state its entry
    // is in.
    if (m_cleared || m_entries.contains(callTypeId))
        return;
    // `since` is set only here; resends do not reset it, so `keepFor` counts from the first press.
    m_entries[callTypeId]
        = Entry { clientRequestId, std::move(targetLocationId), m_clock.steadyNow() };
    Q_EMIT changed();
    detach(_send(callTypeId), lcCalls(), "sending a call");
}

std::optional<CallQueue::State> CallQueue::stateOf(const QString& callTypeId) const
{
    const auto found = m_entries.find(callTypeId);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second.state;
}

std::optional<QString> CallQueue::requestIdOf(const QString& callTypeId) const
{
    const auto found = m_entries.find(callTypeId);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second.clientRequestId;
}

void CallQueue::withdraw(const QString& callTypeId)
{
    const auto found = m_entries.find(callTypeId);
    if (found == m_entries.end())
        return;
    if (found->second.state == State::sending) {
        // What the request brings back decides: a made call is cancelled, a lost one dropped.
        found->second.withdrawn = true;
        return;
    }
    leave(callTypeId);
}

void CallQueue::serverAnswered()
{
    // Resetting the count makes the next lost request start again at `firstProbe`.
    m_probes = 0;
    m_probeTimer->stop();
    QStringList again;
    for (auto& [callTypeId, entry] : m_entries) {
        if (entry.state == State::waiting) {
            entry.state = State::sending;
            again << callTypeId;
        }
    }
    if (again.isEmpty())
        return;
    // The resent entries are no longer waiting, so the expiry timer is reset to the remaining
    // waiting entries, or stopped.
    armExpiry();
    Q_EMIT changed();
    for (const QString& callTypeId : std::as_const(again))
        detach(_send(callTypeId), lcCalls(), "sending a waiting call");
}

void CallQueue::clear()
{
    m_cleared = true;
    m_entries.clear();
    m_probeTimer->stop();
    m_expiryTimer->stop();
}

QCoro::Task<> CallQueue::_send(QString callTypeId)
{
    QPointer self(this);
    // A null request id matches any entry. If the entry was withdrawn or cleared before this ran,
    // nothing is sent.
    const Entry* entry = entryOf(callTypeId, QString());
    if (!entry)
        co_return;
    const QString requestId = entry->clientRequestId;
    const std::optional<QString> target = entry->targetLocationId;
    const Outcome<Call> outcome
        = co_await capture(sendCall(m_api, m_clock, callTypeId, requestId, target));
    if (!self)
        co_return;
    // The entry is looked up again with its request id. If it was removed, or replaced by a new
    // press with another id, this outcome is ignored.
    Entry* sending = entryOf(callTypeId, requestId);
    if (!sending)
        co_return;

    if (outcome.ok()) {
        if (sending->withdrawn) {
            leave(callTypeId);
            // The entry leaves first; the cancel then goes out with the id the server gave the
            // call.
            detach(cancelWithdrawn(m_api, outcome.value->id), lcCalls(),
                "cancelling a withdrawn call");
            co_return;
        }
        // The button stays busy until the list shows the call, so that a second press cannot
        // ask for it again.
        co_await m_listed();
        // The entry may have been withdrawn or cleared during the wait, and the bool that
        // `m_listed` returns is ignored.
        if (!self || !entryOf(callTypeId, requestId))
            co_return;
        leave(callTypeId);
        if (self)
            Q_EMIT sent(callTypeId);
        co_return;
    }
    if (sending->withdrawn) {
        qCWarning(lcCalls).nospace()
            << "A withdrawn call was not made (" << describeFailure(outcome.error) << ")";
        leave(callTypeId);
        co_return;
    }
    // Any error that `lostOnTheWay` does not accept ends the entry with `failed`.
    if (!lostOnTheWay(outcome.error)) {
        leave(callTypeId);
        if (self)
            Q_EMIT failed(callTypeId, outcome.error);
        co_return;
    }
    if (m_clock.steadyNow() - sending->since >= keepFor) {
        drop(callTypeId);
        co_return;
    }
    qCWarning(lcCalls).nospace() << "A call waits for the server to answer ("
                                 << describeFailure(outcome.error) << ")";
    sending->state = State::waiting;
    // A running probe is left alone, so a second lost call does not restart the back-off.
    if (!m_probeTimer->isActive())
        armProbe();
    armExpiry();
    Q_EMIT changed();
}

CallQueue::Entry* CallQueue::entryOf(const QString& callTypeId, const QString& clientRequestId)
{
    const auto found = m_entries.find(callTypeId);
    // The request id is compared only when the caller passed a non-null one.
    if (found == m_entries.end()
        || (!clientRequestId.isNull() && found->second.clientRequestId != clientRequestId))
        return nullptr;
    return &found->second;
}

bool CallQueue::anyWaiting() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
        [](const auto& item) { return item.second.state == State::waiting; });
}

void CallQueue::leave(const QString& callTypeId)
{
    m_entries.erase(callTypeId);
    if (!anyWaiting())
        m_probeTimer->stop();
    armExpiry();
    Q_EMIT changed();
}

void CallQueue::armProbe()
{
    if (!anyWaiting()) {
        m_probeTimer->stop();
        return;
    }
    // With `m_probes` at 3 the pause is `firstProbe` × 8, capped at `longestProbe`. The loop stops
    // doubling once the cap is reached.
    std::chrono::milliseconds pause = firstProbe;
    for (int i = 0; i < m_probes && pause < longestProbe; ++i)
        pause *= 2;
    m_probeTimer->start(std::min<std::chrono::milliseconds>(pause, longestProbe));
}

void CallQueue::armExpiry()
{
    std::optional<Clock::SteadyPoint> soonest;
    for (const auto& [callTypeId, entry] : m_entries) {
        if (entry.state == State::waiting && (!soonest || entry.since < *soonest))
            soonest = entry.since;
    }
    if (!soonest) {
        m_expiryTimer->stop();
        return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *soonest + keepFor - m_clock.steadyNow());
    // A deadline already past gives a negative remainder; it is clamped to 0, so the timer fires
    // at once.
    m_expiryTimer->start(std::max(left, std::chrono::milliseconds(0)));
}

void CallQueue::drop(const QString& callTypeId)
{
    qCWarning(lcCalls).nospace() << "A call that waited " << keepFor.count()
                                 << " minutes for the server to answer was dropped";
    // A handler of `changed` or `dropped` may destroy the queue, so the signal below is emitted
    // only if it still exists.
    QPointer self(this);
    leave(callTypeId);
    if (self)
        Q_EMIT dropped(callTypeId,
            std::make_exception_ptr(UnsentCallError(
                QStringLiteral("The call of %1 never reached the server").arg(callTypeId))));
}

void CallQueue::expire()
{
    QPointer self(this);
    const Clock::SteadyPoint now = m_clock.steadyNow();
    QStringList gone;
    // Ids are collected first because `drop` erases from `m_entries`, which would break this loop.
    for (const auto& [callTypeId, entry] : m_entries) {
        if (entry.state == State::waiting && now - entry.since >= keepFor)
            gone << callTypeId;
    }
    for (const QString& callTypeId : std::as_const(gone)) {
        drop(callTypeId);
        if (!self)
            return;
    }
}

} // namespace kestrolan
