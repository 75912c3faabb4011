/*
 * Settles a work screen's call request. It awaits the request as an outcome, checks a fresh list
 * through tookEffect when the reply was lost, then shows any failure, passes operator refusals on,
 * and refreshes the list when the rules call for it.
 */
#include "screens/shared/call_request.h"

#include "calls/call_rules.h"
#include "calls/calls_controller.h"
#include "platform/log.h"
#include "platform/outcome.h"
#include "ui/notice.h"

#include <QWidget>

namespace kestrolan {

QCoro::Task<bool> settleCallRequest(QPointer<QWidget> screen, QPointer<CallsController> controller,
    QCoro::Task<Call> request, AfterFailure afterFailure, TookEffect tookEffect)
{
    // Read before the first suspension, while `controller` must still be set; the copy stays
    // usable if the controller goes away during the request.
    const std::function<void()> onOperatorRequired = controller->onOperatorRequired();
    const Outcome<Call> outcome = co_await capture(std::move(request));
    bool listed = false;
    if (!outcome.ok() && tookEffect && lostOnTheWay(outcome.error) && controller) {
        // The server may have done it and only the answer was lost: the list tells.
        listed = co_await controller->refreshed();
        if (listed && controller && tookEffect(controller->calls())) {
            qCWarning(lcCalls).nospace() << "A reply was lost (" << describeFailure(outcome.error)
                                         << "), but the list shows the request took effect";
            co_return true;
        }
    }
    if (!outcome.ok()) {
        if (screen)
            showError(screen, outcome.error);
        if (needsOperator(outcome.error) && onOperatorRequired)
            onOperatorRequired();
    }
    // `listed` records that the lost-reply check already fetched a list. For example, when a reply
    // was lost and the list was fetched but tookEffect was false, no second fetch follows even
    // under refresh.
    if ((outcome.ok() || (afterFailure == AfterFailure::refresh && !listed)) && controller)
        co_await controller->refreshed();
    co_return outcome.ok();
}

} // namespace kestrolan
