#include "screens/forklift/forklift_screen.h"

#include "api/api_client.h"
#include "calls/calls_controller.h"
#include "errors/errors.h"
#include "l10n/app_localizations.h"
#include "platform/detach.h"
#include "platform/log.h"
#include "screens/forklift/forklift_jobs.h"
#include "screens/forklift/incoming_list.h"
#include "screens/forklift/job_view.h"
#include "screens/shared/connection_banner.h"
#include "screens/shared/work_app_bar.h"
#include "ui/fonts.h"
#include "ui/notice.h"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrolan {

namespace {

} // namespace

ForkliftScreen::ForkliftScreen(DeviceMe me, CallsController* controller,
    std::function<void()> onSettings, SignOutAction onSignOut, const ServerConfig& serverConfig,
    Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_me(std::move(me))
    , m_onSettings(std::move(onSettings))
    , m_onSignOut(std::move(onSignOut))
    , m_serverConfig(serverConfig)
    , m_clock(clock)
    , m_banner(new ConnectionBanner(true))
    , m_pages(new QStackedLayout)
    , m_empty(new QLabel)
    , m_incoming(new IncomingList)
    , m_job(new JobView)
{
    setObjectName(QStringLiteral("forkliftScreen"));
    m_empty->setObjectName(QStringLiteral("noIncomingCalls"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setFont(pixelFont(m_empty->font(), 24));
    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_incoming);
    m_pages->addWidget(m_job);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_banner);
    layout->addLayout(m_pages, 1);
    m_topBar = replaceWorkAppBar(this, m_topBar, m_me, m_serverConfig, m_onSettings, m_onSignOut);

    const auto act = [this](const QString& callId, const QString& action) {
        detach(_act(callId, action), lcUi(), "a forklift action");
    };
    connect(m_incoming, &IncomingList::acceptRequested, this,
        [act](const QString& callId) { act(callId, QStringLiteral("accept")); });
    connect(m_job, &JobView::actionRequested, this, act);

    setDevice(m_me, controller);
    redraw();
}

void ForkliftScreen::setDevice(DeviceMe me, CallsController* controller)
{
    const bool newController = controller != m_controller;
    const bool newRecord = !(me == m_me);
    if (newController) {
        if (m_controller)
            disconnect(m_controller, nullptr, this, nullptr);
        m_controller = controller;
        if (m_controller)
            connect(m_controller, &CallsController::changed, this, &ForkliftScreen::redraw);
    }
    if (newRecord) {
        m_me = std::move(me);
        m_topBar
            = replaceWorkAppBar(this, m_topBar, m_me, m_serverConfig, m_onSettings, m_onSignOut);
    }
    if (newController || newRecord)
        redraw();
}

void ForkliftScreen::redraw()
{
    static const std::vector<Call> none;
    const std::vector<Call>& calls = m_controller ? m_controller->calls() : none;
    m_banner->setConnected(!m_controller || m_controller->connected());
    const bool busy = m_busyCall.has_value();
    // Cards of a list not shown would only go stale.
    if (const std::optional<Call> job = currentJob(calls)) {
        m_incoming->setCalls({}, busy, m_clock.now());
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

void ForkliftScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        redraw();
    QWidget::changeEvent(event);
}

QCoro::Task<> ForkliftScreen::_act(QString callId, QString action)
{
    // The buttons are disabled while an action runs; a tap queued before that changes nothing.
    if (m_busyCall || !m_controller)
        co_return;
    QPointer self(this);
    QPointer<CallsController> controller = m_controller;
    const std::function<void()> onOperatorRequired = controller->onOperatorRequired();
    m_busyCall = callId;
    redraw();
    std::exception_ptr failure;
    try {
        co_await controller->api().act(callId, action);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        showError(this, failure);
    if (failure && isRefusal(failure, QLatin1StringView("OPERATOR_REQUIRED")) && onOperatorRequired)
        onOperatorRequired();
    // A call taken by another forklift leaves the list with this refresh, after a failure too.
    if (controller)
        co_await controller->refreshed();
    if (self) {
        m_busyCall.reset();
        redraw();
    }
}

} // namespace kestrolan
