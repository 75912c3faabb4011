#pragma once

#include "api/models.h"
#include "forklift_app.h"
#include "l10n/app_locale.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/keep_awake.h"
#include "platform/key_store.h"
#include "platform/preferences.h"
#include "server/server_config.h"

#include <QApplication>
#include <QSize>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace kestrolan::test {
class Simulator;
}

namespace kestrolan::bench {

// The real shell paired with the simulator as one kind of device, with in-memory stores and
// real timers, shown offscreen: what the benchmarks that run for minutes of real time watch.
class LiveClient {
public:
    LiveClient(const test::Simulator& sim, DeviceKind kind, const QString& assignedId, QSize size,
        Clock& clock = Clock::system());

    QWidget* screen() const;
    // True once the screen named `name` fills the window; false when `limit` went by first.
    bool waitForScreen(const QString& name, std::chrono::seconds limit) const;

private:
    struct Quiet : KeepAwake, Alert {
        void request() override { }
        void play() override { }
    };

    QTemporaryDir m_installDir;
    MemoryKeyStore m_keyStore;
    MemoryPreferences m_preferences;
    ServerConfig m_serverConfig { m_preferences, m_installDir.path() };
    Quiet m_quiet;
    AppLocale m_locale { m_preferences };
    std::unique_ptr<ForkliftApp> m_shell;
};

// The application of a live benchmark: offscreen, in the Fusion style, with the paths the
// simulator's starter reads.
class LiveApplication {
public:
    LiveApplication(int& argc, char** argv);

private:
    QApplication m_app;
};

// The event loop for `duration`, sleeping while there is nothing to do, as the program's own
// loop does.
void runFor(std::chrono::milliseconds duration);

} // namespace kestrolan::bench
