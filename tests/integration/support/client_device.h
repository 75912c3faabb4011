#pragma once

#include "forklift_app.h"
#include "l10n/app_locale.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/keep_awake.h"
#include "platform/key_store.h"
#include "platform/preferences.h"
#include "root.h"
#include "server/server_config.h"

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kestrolan::test {

class Simulator;

// The real shell and root navigator with in-memory stores and a manual clock; the device API,
// the server check and the realtime channel talk to the simulator.
class ClientDevice {
public:
    // A device that was never paired: it starts at once and passes the splash.
    ClientDevice();
    // A device paired before with the server at `address`, holding `token`. It is started by
    // `start`, so that a test can first set up the server's behaviour.
    ClientDevice(const QString& address, const QString& token);
    ~ClientDevice();

    void start();
    Root& root() const { return m_shell->root(); }
    QString screen() const;
    std::optional<QString> token() const;
    const MemoryPreferences& preferences() const { return m_preferences; }
    QWidget* topPage() const;
    template <typename T = QWidget> T* find(const QString& name) const
    {
        return m_shell->findChild<T*>(name);
    }
    void type(const QString& field, const QString& text) const;
    void click(const QString& name) const;
    // Types the simulator's facility code and device password on the connect screen and
    // presses Continue.
    void continueWith(const Simulator& sim) const;
    // Lets the manual clock run in steps of `step` while real time passes for the network,
    // until `done` holds; false when `limit` of the manual clock went by first.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
        std::chrono::milliseconds step = std::chrono::milliseconds(500));

    ManualClock clock;
    // When set before `start`, the API client's limits on the reply head and on a body that
    // stops arriving, so that a stalled reply is cut without waiting the full 15 s.
    std::optional<std::chrono::milliseconds> requestLimit;
    // The card readers the root gets; none unless a test sets them before `start`.
    std::function<std::unique_ptr<CardSource>()> makeCardSource;
    // The log whose folder and warnings the diagnostics page shows; none unless set before
    // `start`.
    const LogSink* logSink = nullptr;
    int alerts() const { return m_quiet.alerts; }

private:
    // Counts the alerts instead of sounding them.
    struct Quiet : KeepAwake, Alert {
        void request() override { }
        void play() override { ++alerts; }
        int alerts = 0;
    };

    QTemporaryDir m_installDir;
    MemoryKeyStore m_keyStore;
    MemoryPreferences m_preferences;
    ServerConfig m_serverConfig { m_preferences, m_installDir.path() };
    Quiet m_quiet;
    FixedRandom m_random { { 0.5 } };
    AppLocale m_locale { m_preferences };
    std::unique_ptr<ForkliftApp> m_shell;
};

// Pairs a device through the device API, as the connect and setup screens do, and gives its
// token; the test fails when the simulator refuses.
QString pairThroughApi(const Simulator& sim, DeviceKind kind, const QString& assignedId);

} // namespace kestrolan::test
