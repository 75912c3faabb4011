#pragma once

#include "api/models.h"
#include "platform/clock.h"
#include "screens/shared/operator_chip.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace kestrolan {

class CallsController;
class ConnectionBanner;
class IncomingList;
class JobView;
class ServerConfig;

// The truck's terminal: the calls offered to the forklift, each with Accept, and once it holds
// a job that job full-screen with its one next step. Keeps no copy of the calls; it redraws
// whenever the calls controller changes, and one action runs at a time.
class ForkliftScreen : public QWidget {
    Q_OBJECT
public:
    ForkliftScreen(DeviceMe me, CallsController* controller, std::function<void()> onSettings,
        SignOutAction onSignOut, const ServerConfig& serverConfig, Clock& clock = Clock::system(),
        QWidget* parent = nullptr);

    // A newer device record or calls controller; an action that runs keeps its mark.
    void setDevice(DeviceMe me, CallsController* controller);
    // The call whose action runs, if any.
    const std::optional<QString>& busyCall() const { return m_busyCall; }

    QCoro::Task<> _act(QString callId, QString action);

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();

    DeviceMe m_me;
    QPointer<CallsController> m_controller;
    std::function<void()> m_onSettings;
    SignOutAction m_onSignOut;
    const ServerConfig& m_serverConfig;
    Clock& m_clock;

    QWidget* m_topBar = nullptr;
    ConnectionBanner* m_banner;
    QStackedLayout* m_pages;
    QLabel* m_empty;
    IncomingList* m_incoming;
    JobView* m_job;
    std::optional<QString> m_busyCall;
};

} // namespace kestrolan
