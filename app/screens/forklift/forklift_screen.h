#pragma once

#include "api/models.h"
#include "calls/call_rules.h"
#include "platform/clock.h"
#include "screens/shared/work_screen.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace kestrolan {

class IncomingList;
class JobView;

// The truck's terminal: the calls offered to the forklift, each with Accept, and once it holds
// a job that job full-screen with its one next step. One action runs at a time.
class ForkliftScreen : public WorkScreen {
    Q_OBJECT
public:
    ForkliftScreen(DeviceMe me, CallsController* controller, std::function<void()> onSettings,
        SignOutAction onSignOut, const ServerConfig& serverConfig, Clock& clock = Clock::system(),
        QWidget* parent = nullptr);

    // The call whose action runs, if any.
    const std::optional<QString>& busyCall() const { return m_busyCall; }

    QCoro::Task<> _act(QString callId, CallAction action);

private:
    void redraw() override;

    Clock& m_clock;
    QStackedLayout* m_pages;
    QLabel* m_empty;
    IncomingList* m_incoming;
    JobView* m_job;
    std::optional<QString> m_busyCall;
};

} // namespace kestrolan
