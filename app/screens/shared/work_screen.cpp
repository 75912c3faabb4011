/*
 * Holds what the work screens share: the device record, the calls controller and the top bar, and
 * redraws the subclass whenever one of them changes. setDevice compares both inputs with what it
 * holds, moves the controller's changed connection, rebuilds the top bar for a new record, runs
 * the subclass hooks and then one redraw.
 */
#include "screens/shared/work_screen.h"

#include "calls/calls_controller.h"
#include "screens/shared/connection_banner.h"
#include "screens/shared/work_app_bar.h"

#include <QEvent>
#include <QVBoxLayout>

namespace kestrolan {

WorkScreen::WorkScreen(DeviceMe me, std::function<void()> onSettings, SignOutAction onSignOut,
    const ServerConfig& serverConfig, QWidget* parent)
    : QWidget(parent)
    , m_me(std::move(me))
    , m_onSettings(std::move(onSettings))
    , m_onSignOut(std::move(onSignOut))
    , m_serverConfig(serverConfig)
    , m_column(new QVBoxLayout(this))
    , m_banner(new ConnectionBanner(true))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_banner);
}

void WorkScreen::placeTopBar()
{
    m_topBar = replaceWorkAppBar(this, m_topBar, m_me, m_serverConfig, m_onSettings, m_onSignOut);
}

void WorkScreen::setDevice(DeviceMe me, CallsController* controller)
{
    const bool newController = controller != m_controller;
    const bool newRecord = !(me == m_me);
    if (newController) {
        // Disconnecting first keeps an old controller's changes from redrawing this screen.
        if (m_controller)
            disconnect(m_controller, nullptr, this, nullptr);
        m_controller = controller;
        if (m_controller)
            connect(m_controller, &CallsController::changed, this, &WorkScreen::redraw);
        controllerChanged();
    }
    if (newRecord) {
        m_me = std::move(me);
        placeTopBar();
        recordChanged();
    }
    // When both change, the redraw still runs once, after both hooks.
    if (newController || newRecord)
        redraw();
}

const std::vector<Call>& WorkScreen::calls() const
{
    // A static empty list lets the returned reference outlive the call when there is no
    // controller.
    static const std::vector<Call> none;
    return m_controller ? m_controller->calls() : none;
}

void WorkScreen::showConnection()
{
    m_banner->setConnected(!m_controller || m_controller->connected());
}

void WorkScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        redraw();
    QWidget::changeEvent(event);
}

} // namespace kestrolan
