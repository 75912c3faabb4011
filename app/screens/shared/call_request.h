#pragma once

#include "api/models.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace kestrolan {

class CallsController;

// Whether a failed request is followed by a fresh list: a forklift's offered call that another
// took must leave its list, while a station's list does not change by its own refusal.
enum class AfterFailure { keepList, refresh };

// Whether a list fetched after a request shows that the request took effect.
using TookEffect = std::function<bool(const std::vector<Call>&)>;

// Ends a work screen's own request about a call the way each of them ends. A failure is shown
// on `screen` while it is still there, and a refusal for want of a signed-in driver goes to the
// controller's `onOperatorRequired` (the root's re-read of the device record); after a success,
// and after a failure when `afterFailure` says so, it waits for a list fetched after the
// request. With `tookEffect`, a request whose reply was lost on the way is first judged by that
// list: when it shows the request took effect, nothing is shown and it counts as a success.
// Yields whether the request succeeded. `controller` must be set when it starts.
QCoro::Task<bool> settleCallRequest(QPointer<QWidget> screen, QPointer<CallsController> controller,
    QCoro::Task<Call> request, AfterFailure afterFailure, TookEffect tookEffect = {});

} // namespace kestrolan
