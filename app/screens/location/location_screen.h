#pragma once

#include "api/models.h"
#include "platform/clock.h"
#include "screens/location/call_layout.h"
#include "screens/shared/work_screen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

namespace kestrolan {

class CallButton;
class CallQueue;
class CallButtonGrid;
class LocationPanel;
class LocationTabBar;

// The station terminal: one tap on a call type's button raises a call, the list follows the
// station's calls live, and loads brought here are sent back or removed. A call that waits for
// the network (the controller's queue) is shown on its button, and a tap withdraws it.
class LocationScreen : public WorkScreen {
    Q_OBJECT
public:
    LocationScreen(DeviceMe me, CallsController* controller, std::function<void()> onSettings,
        SignOutAction onSignOut, const ServerConfig& serverConfig, Clock& clock = Clock::system(),
        QWidget* parent = nullptr);

    int selectedTab() const { return m_tab; }
    // The types whose call is on its way to the server.
    QSet<QString> inFlight() const;
    const CallLayoutPlan& plan() const { return m_plan; }

    QCoro::Task<> _call(CallType type);
    QCoro::Task<> _withdraw(CallType type);
    QCoro::Task<> _cancel(QString callId);
    QCoro::Task<> _station(QString callId, bool finish);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<bool> _confirm(CallType type, std::optional<QString> destination);
    QCoro::Task<std::optional<QString>> _chooseTarget(CallType type);
    QCoro::Task<> request(QString callId, QCoro::Task<Call> action, CallsController* controller);
    void recordChanged() override;
    void controllerChanged() override;
    void press(const CallType& type);
    // What the queue says of the call of `typeId`.
    bool sending(const QString& typeId) const;
    bool waiting(const QString& typeId) const;
    void buildGrid();
    void redraw() override;
    void arrange();
    void selectTab(int tab);
    void pressNumber(int number);

    Clock& m_clock;
    QWidget* m_body;
    CallButtonGrid* m_grid = nullptr;
    std::map<QString, CallButton*> m_buttons;
    LocationPanel* m_panel;
    LocationTabBar* m_tabBar;

    QPointer<CallQueue> m_queue;
    int m_tab = 0;
    QSet<QString> m_busyCalls;
    QSet<QString> m_openTypes;
    CallLayoutPlan m_plan;
    int m_entries = 0;
};

} // namespace kestrolan
