#pragma once

#include "api/models.h"
#include "screens/shared/operator_chip.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace kestrolan {

class CallsController;
class ConnectionBanner;
class ServerConfig;

// What the location and forklift screens share: the device record under its top bar, the
// connection banner, and the calls controller whose every change redraws the screen. Keeps no
// copy of the calls.
class WorkScreen : public QWidget {
    Q_OBJECT
public:
    // A newer device record or calls controller; the marks of the requests that run stay.
    void setDevice(DeviceMe me, CallsController* controller);

protected:
    // A column with the connection banner at its top; the screen adds its body below it, then
    // puts the top bar over it with `placeTopBar` and follows its controller with `setDevice`.
    WorkScreen(DeviceMe me, std::function<void()> onSettings, SignOutAction onSignOut,
        const ServerConfig& serverConfig, QWidget* parent);

    void placeTopBar();
    const DeviceMe& me() const { return m_me; }
    CallsController* controller() const { return m_controller; }
    // The controller's list; none without a controller.
    const std::vector<Call>& calls() const;
    QVBoxLayout* column() const { return m_column; }
    // Shows the banner while the controller's channel is down.
    void showConnection();

    virtual void redraw() = 0;
    // A newer device record was taken; the redraw follows.
    virtual void recordChanged() { }
    // Another calls controller (or none) is followed; the redraw follows.
    virtual void controllerChanged() { }

    void changeEvent(QEvent* event) override;

private:
    DeviceMe m_me;
    QPointer<CallsController> m_controller;
    std::function<void()> m_onSettings;
    SignOutAction m_onSignOut;
    const ServerConfig& m_serverConfig;
    QVBoxLayout* m_column;
    ConnectionBanner* m_banner;
    QWidget* m_topBar = nullptr;
};

} // namespace kestrolan
