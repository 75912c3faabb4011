#pragma once

#include "api/models.h"
#include "cards/card_reader.h"
#include "screens/pairing/device_settings.h"
#include "session/device_session.h"
#include "ui/text_size.h"

#include <QCoro/QCoroTask>
#include <QWidget>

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
class LogSink;
class Preferences;
class RandomSource;
class Realtime;
class DiagnosticsSource;
class ServerConfig;
class SoundPlayer;

// What the root navigator works with; the application passes the real ones, tests fakes.
struct RootServices {
    std::unique_ptr<ApiClient> api;
    KeyStore& keyStore;
    Preferences& preferences;
    ServerConfig& serverConfig;
    KeepAwake& keepAwake;
    // Sounds every call offered to a forklift.
    Alert& alert;
    Clock& clock;
    RandomSource& random;
    MakeRealtime makeRealtime;
    std::function<QCoro::Task<std::optional<SettingsResult>>(
        QWidget*, ApiClient&, QString, Preferences&)>
        openDeviceSettings;
    // Card readers that the program talks to itself, made when a driver is first asked to
    // sign in; none without it.
    std::function<std::unique_ptr<CardSource>()> makeCardSource = {};
    // The language choice, for the screens that offer the language button.
    AppLocale* appLocale = nullptr;
    // The board's announcements; through the sound plugin unless a test says otherwise.
    std::function<std::unique_ptr<SoundPlayer>()> makeSoundPlayer = {};
    // The log's folder and latest warnings, for the diagnostics page; none in most tests.
    const LogSink* logSink = nullptr;
    // Gives the look the device's text size (the shell's theme); none leaves the look as it is.
    std::function<void(TextSize)> applyTextSize = {};
};

// Which screen fills the window, with what the screen depends on: the same choice keeps the
// screen and its state, a different one replaces it.
struct ScreenChoice {
    enum class Kind { splash, intro, connect, operatorLogin, work };

    ScreenChoice(
        Kind kind = Kind::splash, DeviceKind device = DeviceKind::location, QString identity = {})
        : kind(kind)
        , device(device)
        , identity(std::move(identity))
    {
    }

    Kind kind;
    // For `work`: the device's kind, and its identity where a new one starts a fresh screen.
    DeviceKind device;
    QString identity;

    bool operator==(const ScreenChoice&) const = default;
};

// The root navigator: shows the screen that the session's state calls for, hands each screen
// what it needs, and runs the actions of the screens that open pages or dialogs. The session
// itself lives in `DeviceSession`.
class Root : public QWidget {
    Q_OBJECT
public:
    explicit Root(RootServices services, QWidget* parent = nullptr);
    ~Root() override;

    // Keeps the display on, follows the application's lifecycle and announces that the first
    // frame may be drawn; the restore starts when that frame is on screen (at once while the
    // root is hidden).
    void start();

    DeviceSession& session() const { return *m_session; }
    // What the diagnostics page shows, followed from the start.
    const DiagnosticsSource& diagnostics() const { return *m_diagnostics; }
    // The root is being destroyed: its coroutines stop at their next check.
    bool isClosing() const { return m_closing; }
    QWidget* screen() const { return m_screen; }

    // Opens the device settings and acts on their outcome; handed to every working screen.
    QCoro::Task<> _settings();

Q_SIGNALS:
    void firstFrameReady();
    void closing();

private:
    QCoro::Task<> _chooseServer();
    void redraw();
    ScreenChoice screenChoice() const;
    QWidget* makeScreen(const ScreenChoice& choice);
    CardSource* cardSource();
    // Hands the look the stored text size; true when it differs from the one the screen has.
    bool applyStoredTextSize();

    RootServices m_services;
    std::unique_ptr<DeviceSession> m_session;
    DiagnosticsSource* m_diagnostics;
    bool m_closing = false;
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
    TextSize m_textSize = TextSize::standard;
    // The screen is made again at the next redraw, as for a new choice: its sizes are old.
    bool m_screenStale = false;
};

} // namespace kestrolan
