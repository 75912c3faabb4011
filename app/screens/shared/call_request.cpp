#include "screens/shared/call_request.h"

#include "calls/call_rules.h"
#include "calls/calls_controller.h"
#include "platform/outcome.h"
#include "ui/notice.h"

#include <QWidget>

#include <functional>

namespace kestrolan {

QCoro::Task<bool> settleCallRequest(QPointer<QWidget> screen, QPointer<CallsController> controller,
    QCoro::Task<Call> request, AfterFailure afterFailure)
{
    const std::function<void()> onOperatorRequired = controller->onOperatorRequired();
    const Outcome<Call> outcome = co_await capture(std::move(request));
    if (!outcome.ok()) {
        if (screen)
            showError(screen, outcome.error);
        if (needsOperator(outcome.error) && onOperatorRequired)
            onOperatorRequired();
    }
    if ((outcome.ok() || afterFailure == AfterFailure::refresh) && controller)
        co_await controller->refreshed();
    co_return outcome.ok();
}

} // namespace kestrolan
