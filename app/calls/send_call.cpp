/*
 * Sends one create-call request and repeats exactly that request, after each pause of
 * `callRepeats`, for as long as the failure is a loss on the way. Any other failure is thrown at
 * once.
 */
#include "calls/send_call.h"

#include "api/api_client.h"
#include "calls/call_rules.h"
#include "errors/errors.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/wake.h"

#include <QPointer>

namespace kestrolan {

QCoro::Task<Call> sendCall(ApiClient& api, Clock& clock, QString callTypeId,
    QString clientRequestId, std::optional<QString> targetLocationId)
{
    // Tracks whether the client is destroyed during a pause.
    const QPointer<ApiClient> alive(&api);
    for (std::size_t repeat = 0;; ++repeat) {
        std::exception_ptr failure;
        try {
            Call created = co_await api.createCall(callTypeId, clientRequestId, targetLocationId);
            co_return created;
        } catch (...) {
            failure = std::current_exception();
        }
        // At most four tries: losses on tries 0, 1 and 2 wait 1, 2 and 4 s; a loss on try 3 is
        // thrown.
        if (repeat == callRepeats.size() || !lostOnTheWay(failure))
            std::rethrow_exception(failure);
        qCWarning(lcCalls).nospace()
            << "Sending a call failed (" << describeFailure(failure)
            << "); the same request goes again in " << callRepeats[repeat].count() << " ms";
        const std::unique_ptr<Timer> pause = clock.createTimer();
        Wake woken;
        woken.on(pause.get(), &Timer::timeout);
        // The client goes with the session: nothing is left to send with.
        woken.on(&api, &QObject::destroyed);
        pause->start(callRepeats[repeat]);
        co_await woken.wait();
        // The client was destroyed while waiting: the last loss is thrown instead of sending with
        // it.
        if (!alive)
            std::rethrow_exception(failure);
    }
}

} // namespace kestrolan
