/*
 * LiveClient puts the real shell in front of the simulator. It saves the simulator's address and
 * pairs through its API, storing the token in an in-memory key store. It then builds the
 * ForkliftApp from these stores, the given clock and a Realtime factory on that same clock, and
 * shows and starts it. LiveApplication prepares the environment before the QApplication is built.
 * runFor is the event-loop turn that waitForScreen and the benchmarks wait through.
 */
#include "support/live_client.h"

#include "api/api_client.h"
#include "api/realtime.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "root.h"
#include "screens/pairing/device_settings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStyleFactory>
#include <QTimer>

namespace kestrolan::bench {

using namespace std::chrono_literals;

LiveClient::LiveClient(const test::Simulator& sim, DeviceKind kind, const QString& assignedId,
    QSize size, Clock& clock)
{
    // Address and token are stored before the shell exists, so both are in place when its root
    // starts.
    m_serverConfig.save(sim.address());
    m_keyStore.values.insert(
        QStringLiteral("device_token"), test::pairThroughApi(sim, kind, assignedId));
    m_shell = std::make_unique<ForkliftApp>(m_locale,
        RootServices {
            std::make_unique<ApiClient>(),
            m_keyStore,
            m_preferences,
            m_serverConfig,
            m_quiet,
            m_quiet,
            clock,
            RandomSource::system(),
            [&clock](const QString& baseUrl, const QString& token) {
                return std::make_unique<Realtime>(baseUrl, token, clock, RandomSource::system());
            },
            &openDeviceSettings,
        });
    m_shell->resize(size);
    m_shell->show();
    m_shell->root().start();
}

QWidget* LiveClient::screen() const
{
    return m_shell->root().screen();
}

bool LiveClient::waitForScreen(const QString& name, std::chrono::seconds limit) const
{
    QElapsedTimer waited;
    waited.start();
    const auto shown = [&] { return screen() && screen()->objectName() == name; };
    // Polls in 100 ms turns of the event loop, so the answer can come up to 100 ms after the
    // screen appears or the limit passes.
    while (!shown() && waited.elapsed() < std::chrono::milliseconds(limit).count())
        runFor(100ms);
    return shown();
}

namespace {

int& prepared(int& argc)
{
    // Runs inside the member initializer, before QApplication is constructed, so the platform and
    // paths are set before Qt reads them; the two paths are filled only when the caller left them
    // empty.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KESTROLAN_BIN_DIR"))
        qputenv("KESTROLAN_BIN_DIR", KESTROLAN_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("KESTROLAN_SOURCE_DIR"))
        qputenv("KESTROLAN_SOURCE_DIR", KESTROLAN_SOURCE_DIR);
    return argc;
}

} // namespace

LiveApplication::LiveApplication(int& argc, char** argv)
    : m_app(prepared(argc), argv)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void runFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kestrolan::bench
