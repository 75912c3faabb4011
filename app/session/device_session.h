#pragma once

#include "api/models.h"
#include "session/intro.h"
#include "session/session.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kestrolan {

class ApiClient;
class CallsController;
class Clock;
class DeviceWork;
class KeyStore;
class Preferences;
class RandomSource;
class Realtime;
class ServerConfig;
class Timer;

using MakeRealtime
    = std::function<std::unique_ptr<Realtime>(const QString& baseUrl, const QString& token)>;

// What the work of a newly opened session is made from.
struct WorkContext {
    const DeviceMe& me;
    ApiClient& api;
    const QString& token;
    Clock& clock;
    const MakeRealtime& makeRealtime;
    // A request was refused because the device needs a signed-in operator.
    std::function<void()> onOperatorRequired;
};

using MakeWork = std::function<std::unique_ptr<DeviceWork>(const WorkContext&)>;

// What the session works with; the application passes the real ones, tests fakes.
struct SessionServices {
    std::unique_ptr<ApiClient> api;
    KeyStore& keyStore;
    Preferences& preferences;
    ServerConfig& serverConfig;
    Clock& clock;
    RandomSource& random;
    MakeRealtime makeRealtime;
    // The work that an open session runs for the device's kind.
    MakeWork makeWork;
};

// The device's session, without a widget: restores the server address and the token at start
// and keeps trying while the server or the key store does not answer, asks the server who the
// device is, runs the work of the device's kind, re-reads the record when a refusal may mean
// the device was removed, and forgets the token only when the server says so. Its state says
// which screen fits; `changed()` asks for that choice to be made anew.
class DeviceSession : public QObject {
    Q_OBJECT
public:
    explicit DeviceSession(SessionServices services, QObject* parent = nullptr);
    ~DeviceSession() override;

    ApiClient& api() const { return *m_services.api; }
    // The splash shows: the restore, or a retry after a pairing, has not ended.
    bool loading() const { return m_loading; }
    // The last attempt found neither server nor key store.
    bool offline() const { return m_offline; }
    // The offline splash offers the server dialog and the exit button.
    bool wayOut() const { return m_wayOut; }
    bool showIntro() const { return m_showIntro; }
    const std::optional<DeviceMe>& me() const { return m_me; }
    // Present exactly while a session is open.
    DeviceWork* work() const { return m_work; }
    // The work of a location or forklift device; none on a board.
    CallsController* callsController() const;
    // The session is being destroyed: its coroutines stop at their next check.
    bool isClosing() const { return m_closing; }

    // Restores the session at start; the splash shows until it ends, at least 1500 ms.
    QCoro::Task<> _restore();
    // The pairing flow reports a new device token.
    QCoro::Task<> _paired(QString token);
    QCoro::Task<> _refreshMe();
    // A driver signed in: the record brings the work screen, and the calls the server refused
    // before the sign-in are fetched at once instead of at the next tick or event.
    QCoro::Task<> _signedIn();
    QCoro::Task<> _signOut();
    // The settings' outcome "saved": the record is read anew with `token`, and the work that
    // ran before goes once a new one runs.
    QCoro::Task<> reopen(QString token);
    // The settings' outcome "disconnected": the server is told, if it answers, and the token
    // is forgotten all the same.
    QCoro::Task<> disconnectDevice(std::optional<QString> token);
    // A server address chosen on the offline splash: the next attempt goes there at once.
    void useServer(const QString& baseUrl);
    // The connect screen chose another server; saved already.
    void _serverChanged(const QString& baseUrl);
    void introDone();
    // The application came back to the foreground.
    void resumed();

    // Boot attempts from the first failure on which the offline splash offers a way out.
    static constexpr int wayOutAfter = 3;

Q_SIGNALS:
    // The state above changed: the screen choice is made anew.
    void changed();
    void closing();

private:
    enum class Opened { session, unpaired, refused, unavailable };

    // Opens a session with `token`, or without one with the stored token, and tries again on
    // the offline splash for as long as the server or the key store does not answer.
    QCoro::Task<> openUntilAnswered(std::optional<QString> token);
    std::chrono::milliseconds spread(std::chrono::milliseconds wait) const;
    // Completes when `timer` has run `duration`, or at once when the session closes.
    QCoro::Task<> sleep(Timer& timer, std::chrono::milliseconds duration);
    QCoro::Task<> _open(QString token);
    QCoro::Task<Opened> openSession(QString token);
    QCoro::Task<> rereadFor(QString token);
    QCoro::Task<> refreshCalls();
    // Forgets the session, but only while `token` is still its token: a refusal that arrives
    // late must not end a newer session.
    QCoro::Task<> _unpair(QString token);
    void onUnauthorized(const QString& token);
    QCoro::Task<> onChannelRefused(QPointer<DeviceWork> work);
    void _registerPush() { }
    void disposeWork(DeviceWork* work);

    SessionServices m_services;
    Session m_session;
    Intro m_intro;
    bool m_loading = true;
    bool m_closing = false;
    bool m_offline = false;
    bool m_wayOut = false;
    bool m_showIntro = false;
    // A re-read of the device record is running; 401s meanwhile are its business.
    int m_rereads = 0;
    std::unique_ptr<Timer> m_retry;
    bool m_retrySooner = false;
    std::unique_ptr<Timer> m_channelRetry;
    int m_channelAttempts = 0;
    std::optional<DeviceMe> m_me;
    DeviceWork* m_work = nullptr;
};

} // namespace kestrolan
