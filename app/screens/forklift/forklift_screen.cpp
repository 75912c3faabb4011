/*
 * Drives the forklift terminal from the controller's call list. redraw picks one of three stacked
 * pages: the job view when currentJob finds a held call, a message when the list is empty, and
 * otherwise the incoming list. Taps from either page go into _act, which marks m_busyCall and
 * redraws so that every button is disabled. It then sends the action through the API and leaves
 * the outcome to settleCallRequest, then clears the mark and redraws again.
 */
#include "screens/forklift/forklift_screen.h"

#include "api/api_client.h"
#include "calls/calls_controller.h"
#include "errors/errors.h"
#include "l10n/app_localizations.h"
#include "platform/detach.h"
#include "platform/log.h"
#include "screens/forklift/incoming_list.h"
#include "screens/forklift/job_view.h"
#include "screens/shared/call_request.h"
#include "ui/fonts.h"
#include "ui/style.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

ForkliftScreen::ForkliftScreen(DeviceMe record, CallsController* controller,
    std::function<void()> onSettings, SignOutAction onSignOut, const ServerConfig& serverConfig,
    Clock& clock, QWidget* parent)
    : WorkScreen(
        std::move(record), std::move(onSettings), std::move(onSignOut), serverConfig, parent)
    , m_clock(clock)
    , m_pages(new QStackedLayout)
    , m_empty(new QLabel)
    , m_incoming(new IncomingList)
    , m_job(new JobView)
{
    setObjectName(QStringLiteral("forkliftScreen"));
    m_empty->setObjectName(QStringLiteral("noIncomingCalls"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setFont(typeFont(m_empty, 24));
    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_incoming);
    m_pages->addWidget(m_job);
    column()->addLayout(m_pages, 1);
    placeTopBar();

    // The slot starts _act with detach, passing lcUi and a name for the action, so the slot
    // returns while the coroutine runs on.
    const auto act = [this](const QString& callId, CallAction action) {
        detach(_act(callId, action), lcUi(), "a forklift action");
    };
    connect(m_incoming, &IncomingList::acceptRequested, this,
        [act](const QString& callId) { act(callId, CallAction::accept); });
    connect(m_job, &JobView::actionRequested, this, act);

    setDevice(me(), controller);
    redraw();
}

void ForkliftScreen::redraw()
{
    const std::vector<Call>& calls = WorkScreen::calls();
    showConnection();
    const bool busy = m_busyCall.has_value();
    // Cards of a list not shown would only go stale.
    if (const std::optional<Call> job = currentJob(calls)) {
        m_incoming->setCalls({}, busy, m_clock.now());
        // Only pending calls count as waiting; the held job and calls in any other status do not.
        const auto waiting = std::count_if(calls.begin(), calls.end(),
            [](const Call& call) { return call.status == CallStatus::pending; });
        m_job->setJob(*job, int(waiting), busy);
        m_pages->setCurrentWidget(m_job);
    } else if (calls.empty()) {
        m_incoming->setCalls({}, busy, m_clock.now());
        m_empty->setText(texts().noIncomingCalls());
        m_pages->setCurrentWidget(m_empty);
    } else {
        m_incoming->setCalls(calls, busy, m_clock.now());
        m_pages->setCurrentWidget(m_incoming);
    }
}

QCoro::Task<> ForkliftScreen::_act(QString callId, CallAction action)
{
    // The buttons are disabled while an action runs; a tap queued before that changes nothing.
    if (m_busyCall || !controller())
        co_return;
    // The screen or the controller may be destroyed while the request is awaited; the QPointers
    // let the code after co_await find that out.
    QPointer self(this);
    QPointer<CallsController> controller = WorkScreen::controller();
    const std::vector<Call>& listed = controller->calls();
    const auto shown = std::find_if(
        listed.begin(), listed.end(), [&](const Call& call) { return call.id == callId; });
    TookEffect tookEffect;
    // The effect check is built only while the call is still listed, from a copy of it as it
    // stands before the action; otherwise tookEffect is passed on empty.
    if (shown != listed.end()) {
        tookEffect = [before = *shown, action](const std::vector<Call>& after) {
            return stepTookEffect(before, action, after);
        };
    }
    // Setting the mark before redraw disables every button for the whole request; the reset and
    // the second redraw happen only if the screen still exists.
    m_busyCall = callId;
    redraw();
    // A call taken by another forklift leaves the list with the refresh after a failure too.
    QCoro::Task<Call> request = controller->api().act(callId, actionName(action));
    co_await settleCallRequest(
        self.data(), controller, std::move(request), AfterFailure::refresh, std::move(tookEffect));
    if (self) {
        m_busyCall.reset();
        redraw();
    }
}

} // namespace kestrolan
