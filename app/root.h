#pragma once

#include "api/models.h"
#include "intro.h"
#include "screens/pairing/device_settings.h"
#include "session.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace kestrolan {

class Alert;
class AppLocale;
class ApiClient;
class CallsController;
class Clock;
class KeepAwake;
class KeyStore;
class Preferences;
class Realtime;
class ServerConfig;

// What the root navigator works with; the application passes the real ones, tests fakes.
struct RootServices {
    std::unique_ptr<ApiClient> api;
    KeyStore& keyStore;
    Preferences& preferences;
    ServerConfig& serverConfig;
    KeepAwake& keepAwake;
    Alert& alert;
    Clock& clock;
    std::function<std::unique_ptr<Realtime>(const QString& baseUrl, const QString& token)>
        makeRealtime;
    std::function<QCoro::Task<std::optional<SettingsResult>>(QWidget*, ApiClient&, QString)>
        openDeviceSettings;
    // The language choice, for the screens that offer the language button.
    AppLocale* appLocale = nullptr;
};

// Which screen fills the window, with what the screen depends on: the same choice keeps the
// screen and its state, a different one replaces it.
struct ScreenChoice {
    enum class Kind { splash, intro, connect, operatorLogin, location, forklift, board };

    ScreenChoice(Kind kind = Kind::splash, QString deviceId = {}, QString deviceName = {})
        : kind(kind)
        , deviceId(std::move(deviceId))
        , deviceName(std::move(deviceName))
    {
    }

    Kind kind;
    // A board's identity: a board that becomes another device (or is renamed) starts afresh.
    QString deviceId;
    QString deviceName;

    bool operator==(const ScreenChoice&) const = default;
};

// The one place where the device's session lives: restores the server address and token at
// start, asks the server who the device is, runs the calls controller, and decides which
// screen fills the window.
class Root : public QWidget {
    Q_OBJECT
public:
    explicit Root(RootServices services, QWidget* parent = nullptr);
    ~Root() override;

    // Keeps the display on, follows the application's lifecycle, starts the restore and, once
    // the splash images are decoded, announces that the first frame may be drawn.
    void start();

    ApiClient& api() const { return *m_services.api; }
    bool loading() const { return m_loading; }
    bool offline() const { return m_offline; }
    const std::optional<DeviceMe>& me() const { return m_me; }
    CallsController* callsController() const { return m_callsController; }
    QWidget* screen() const { return m_screen; }

    // The actions handed to the screens.
    QCoro::Task<> _paired(QString token);
    QCoro::Task<> _refreshMe();
    QCoro::Task<> _settings();
    QCoro::Task<> _signOut();
    void _serverChanged(const QString& baseUrl);
    void _alert();
    // The application came back to the foreground.
    void resumed();

Q_SIGNALS:
    void firstFrameReady();

private:
    enum class Opened { session, unpaired, refused, unavailable };

    QCoro::Task<> _restore();
    QCoro::Task<> _open(QString token);
    QCoro::Task<Opened> openSession(QString token);
    QCoro::Task<> _unpair();
    void _registerPush() { }
    void disposeController(CallsController* controller);
    void redraw();
    ScreenChoice screenChoice() const;
    QWidget* makeScreen(ScreenChoice::Kind kind);

    RootServices m_services;
    Session m_session;
    Intro m_intro;
    bool m_loading = true;
    bool m_offline = false;
    bool m_showIntro = false;
    bool m_precached = false;
    std::optional<DeviceMe> m_me;
    CallsController* m_callsController = nullptr;
    QStackedLayout* m_stack;
    QWidget* m_screen = nullptr;
    ScreenChoice m_shown;
};

} // namespace kestrolan
