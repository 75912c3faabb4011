#pragma once

#include "api/models.h"
#include "intro.h"
#include "nfc/card_reader.h"
#include "screens/pairing/device_settings.h"
#include "session.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;
class QTimer;

namespace kestrolan {

class Alert;
class AppLocale;
class ApiClient;
class CardSource;
class CallsController;
class Clock;
class KeepAwake;
class KeyStore;
class Preferences;
class RandomSource;
class Realtime;
class Timer;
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
    RandomSource& random;
    std::function<std::unique_ptr<Realtime>(const QString& baseUrl, const QString& token)>
        makeRealtime;
    std::function<QCoro::Task<std::optional<SettingsResult>>(QWidget*, ApiClient&, QString)>
        openDeviceSettings;
    // Card readers that the program talks to itself, made when a driver is first asked to
    // sign in; none without it.
    std::function<std::unique_ptr<CardSource>()> makeCardSource = {};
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

    // Keeps the display on, follows the application's lifecycle and announces that the first
    // frame may be drawn; the restore starts when that frame is on screen (at once while the
    // root is hidden).
    void start();

    ApiClient& api() const { return *m_services.api; }
    bool loading() const { return m_loading; }
    // The root is being destroyed: its coroutines stop at their next check.
    bool isClosing() const { return m_closing; }
    bool offline() const { return m_offline; }
    // The offline splash offers the server dialog and the exit button.
    bool wayOut() const { return m_wayOut; }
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

    // Boot attempts from the first failure on which the offline splash offers a way out.
    static constexpr int wayOutAfter = 3;

Q_SIGNALS:
    void firstFrameReady();
    void closing();

private:
    enum class Opened { session, unpaired, refused, unavailable };

    QCoro::Task<> _restore();
    // Opens a session with `token`, or without one with the stored token, and tries again on
    // the offline splash for as long as the server or the key store does not answer.
    QCoro::Task<> openUntilAnswered(std::optional<QString> token);
    QCoro::Task<> waitBeforeRetry(std::chrono::milliseconds wait);
    std::chrono::milliseconds spread(std::chrono::milliseconds wait) const;
    // Completes when `timer` has run `duration`, or at once when the root closes.
    QCoro::Task<> sleep(Timer& timer, std::chrono::milliseconds duration);
    QCoro::Task<> _open(QString token);
    QCoro::Task<Opened> openSession(QString token);
    QCoro::Task<> rereadFor(QString token);
    // Forgets the session, but only while `token` is still its token: a refusal that arrives
    // late must not end a newer session.
    QCoro::Task<> _unpair(QString token);
    QCoro::Task<> _chooseServer();
    void onUnauthorized(const QString& token);
    QCoro::Task<> onChannelRefused(QPointer<CallsController> controller);
    void _registerPush() { }
    void disposeController(CallsController* controller);
    void redraw();
    ScreenChoice screenChoice() const;
    QWidget* makeScreen(ScreenChoice::Kind kind);
    CardSource* cardSource();

    RootServices m_services;
    Session m_session;
    Intro m_intro;
    bool m_loading = true;
    bool m_closing = false;
    bool m_offline = false;
    bool m_wayOut = false;
    // A re-read of the device record is running; 401s meanwhile are its business.
    int m_rereads = 0;
    std::unique_ptr<Timer> m_retry;
    bool m_retrySooner = false;
    std::unique_ptr<Timer> m_channelRetry;
    int m_channelAttempts = 0;
    bool m_showIntro = false;
    std::optional<DeviceMe> m_me;
    CallsController* m_callsController = nullptr;
    // Outlives the sign-in screens that read cards with it.
    CardReader m_cardReader;
    // Made with the first sign-in screen and kept: a card that lies on a reader when the
    // driver signs out is not read again.
    std::unique_ptr<CardSource> m_cardSource;
    // Trims the heap once a new screen has settled.
    QTimer* m_heapTrim;
    QStackedLayout* m_stack;
    QWidget* m_screen = nullptr;
    ScreenChoice m_shown;
};

} // namespace kestrolan
