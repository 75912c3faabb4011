/*
 * Sets up the bench rig in order. The program and source directories are filled in before the
 * QCoreApplication exists. The simulator then starts, on the demo plant or on a quiet copy written
 * to a temporary directory. Its address is saved where the client reads it, and only then does the
 * rig count as ready. For each screen, prepare writes or removes the device token, the start
 * methods launch programs on the rig's own display, and shows waits for the client's screen log
 * line.
 */
#include "support/real_client.h"

#include "integration/support/client_device.h"
#include "platform/preferences.h"
#include "server/server_config.h"
#include "support/await.h"
#include "support/demo_plant.h"

#include <cstdio>

namespace kestrolan::bench {

namespace {

// Before the application exists, so that the simulator's starter finds its program.
int& withPaths(int& argc)
{
    // Only a variable left empty by the caller's environment is set, so an outer setting wins over
    // the built-in directory.
    if (qEnvironmentVariableIsEmpty("KESTROLAN_BIN_DIR"))
        qputenv("KESTROLAN_BIN_DIR", KESTROLAN_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("KESTROLAN_SOURCE_DIR"))
        qputenv("KESTROLAN_SOURCE_DIR", KESTROLAN_SOURCE_DIR);
    // Returns argc itself so the call can sit in the initialiser list ahead of m_app, which takes
    // it by reference.
    return argc;
}

const QString tokenKey = QStringLiteral("device_token");

} // namespace

std::vector<ClientScreen> screensNamed(const char* name)
{
    std::vector<ClientScreen> screens;
    // A null name keeps every screen; an unknown name matches none and leaves the list empty.
    for (const ClientScreen& screen : clientScreens)
        if (!name || qstrcmp(name, screen.name) == 0)
            screens.push_back(screen);
    return screens;
}

RealClientRig::RealClientRig(int& argc, char** argv, Plant plant)
    : m_app(withPaths(argc), argv)
    , m_bin(qEnvironmentVariable("KESTROLAN_BIN_DIR"))
    , m_environment(QProcessEnvironment::systemEnvironment())
{
    // The client's own names, so that the address saved here is the one it reads.
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrolan"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrolan"));
    // The client names each screen it shows, which tells that a run reached the right one.
    m_environment.insert(
        QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrolan.ui.debug=true"));
    // For quiet, the simulator gets --facility with a plant file written into m_plantDir from an
    // empty array; for demo it gets no arguments.
    m_sim = std::make_unique<test::Simulator>(plant == Plant::quiet
            ? QStringList { QStringLiteral("--facility"),
                demoPlantWith(m_plantDir, QStringLiteral("quiet.json"), nlohmann::json::array()) }
            : QStringList {});
    // An empty address means the simulator did not come up: m_ready stays false and no address is
    // saved.
    if (m_sim->address().isEmpty()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return;
    }
    // Uses the organisation and application names set above, so the client finds this saved
    // address.
    SettingsPreferences preferences;
    ServerConfig serverConfig(preferences);
    serverConfig.save(m_sim->address());
    m_ready = true;
}

bool RealClientRig::prepare(const ClientScreen& screen)
{
    // A screen with a device kind pairs through the simulator's API under its assigned id and
    // stores the returned token; the connect screen has no kind and removes any token, so the
    // client starts unpaired.
    const auto stored = screen.kind
        ? test::await(m_keyStore.write(tokenKey,
            test::pairThroughApi(*m_sim, *screen.kind, QString::fromLatin1(screen.assignedId))))
        : test::await(m_keyStore.remove(tokenKey));
    if (!stored.ok())
        std::fprintf(stderr, "the key store is not available: run inside scripts/in-session\n");
    return stored.ok();
}

std::unique_ptr<RunningProgram> RealClientRig::startClient()
{
    return m_display.start(
        m_bin + QStringLiteral("/kestrolan"), { QStringLiteral("--windowed") }, m_environment);
}

std::unique_ptr<RunningProgram> RealClientRig::startBareWindow()
{
    return m_display.start(m_bin + QStringLiteral("/bare_window"), {}, m_environment);
}

bool RealClientRig::shows(
    const RunningProgram& client, const ClientScreen& screen, std::chrono::milliseconds limit)
{
    // Matches the line the client logs with kestrolan.ui.debug on, e.g. "Showing forklift" +
    // "Screen" gives "Showing forkliftScreen".
    return client.waitForOutput(
        QStringLiteral("Showing %1Screen").arg(QLatin1String(screen.name)), limit);
}

} // namespace kestrolan::bench
