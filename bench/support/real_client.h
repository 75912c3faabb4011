#pragma once

#include "api/models.h"
#include "integration/support/simulator.h"
#include "platform/key_store.h"
#include "support/own_display.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace kestrolan::bench {

// A screen the real client shows: the connect screen when unpaired, else a device's work screen.
struct ClientScreen {
    const char* name;
    std::optional<DeviceKind> kind;
    const char* assignedId;
};

inline constexpr ClientScreen clientScreens[] = {
    { "connect", std::nullopt, "" },
    { "location", DeviceKind::location, "loc-press-line-1" },
    { "forklift", DeviceKind::forklift, "fl-07" },
    { "board", DeviceKind::board, "Bench board" },
};

// The screens a bench's command line asks for: `name` alone, or all four when it is null; none
// for an unknown name.
std::vector<ClientScreen> screensNamed(const char* name);

// The installed programs (the client and a bare Qt Widgets window) on an X server of their own,
// with the simulator's address saved where the client reads it and its token in the real key
// store, as a terminal runs them. It needs a session bus with an unlocked key store, which
// scripts/in-session provides.
class RealClientRig {
public:
    // The simulator's demo plant as it comes, or quiet: the same plant with no open call, where
    // nothing moves on any screen.
    enum class Plant { demo, quiet };

    RealClientRig(int& argc, char** argv, Plant plant);

    // False, with the reason printed, when the simulator or the key store is not there.
    bool ready() const { return m_ready; }
    const test::Simulator& simulator() const { return *m_sim; }
    QString displayName() const { return m_display.name(); }

    // Pairs the client for `screen` (or unpairs it for the connect screen); false when the key
    // store refused.
    bool prepare(const ClientScreen& screen);
    // The client, once it drew its first frame; none when it drew nothing.
    std::unique_ptr<RunningProgram> startClient();
    std::unique_ptr<RunningProgram> startBareWindow();
    // True once the client names `screen` as shown within `limit`.
    static bool shows(
        const RunningProgram& client, const ClientScreen& screen, std::chrono::milliseconds limit);

private:
    QCoreApplication m_app;
    QTemporaryDir m_plantDir;
    QString m_bin;
    QProcessEnvironment m_environment;
    std::unique_ptr<test::Simulator> m_sim;
    KeychainStore m_keyStore;
    OwnDisplay m_display;
    bool m_ready = false;
};

} // namespace kestrolan::bench
