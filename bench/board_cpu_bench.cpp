// The CPU a board client costs while it animates and while nothing moves: the real shell,
// paired as a board with the simulator, shown at 1920×1080 offscreen with the system clock;
// the process's user and system time over a window of real time, as a share of one core.
//
// Usage: board_cpu_bench [SECONDS]   (60 by default; 5 checks that it works)

#include "api/api_client.h"
#include "api/realtime.h"
#include "app_locale.h"
#include "forklift_app.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/keep_awake.h"
#include "platform/key_store.h"
#include "platform/preferences.h"
#include "root.h"
#include "screens/board/plan_view.h"
#include "server/server_config.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace kestrolan {
namespace {

// The demo plant with the given open calls only. Its plan image is named by its absolute
// path, so the copy can live anywhere.
QString writeFacility(const QTemporaryDir& dir, const QString& name, nlohmann::json calls)
{
    const QString source = QStringLiteral(KESTROLAN_SOURCE_DIR "/sim/facilities");
    QFile demo(source + QStringLiteral("/demo.json"));
    if (!demo.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(demo.fileName()));
    nlohmann::json facility = nlohmann::json::parse(demo.readAll().toStdString());
    facility["plan"]["image"]["file"]
        = QString(source + QStringLiteral("/demo_plan.png")).toStdString();
    facility["calls"] = std::move(calls);
    const QString path = dir.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(QByteArray::fromStdString(facility.dump())) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The real shell with in-memory stores, the system clock and real timers, holding the token
// of a board paired with `sim`.
class BoardClient {
public:
    explicit BoardClient(const test::Simulator& sim)
    {
        m_serverConfig.save(sim.address());
        m_keyStore.values.insert(QStringLiteral("device_token"),
            test::pairThroughApi(sim, DeviceKind::board, QStringLiteral("Benchmark board")));
        m_shell = std::make_unique<ForkliftApp>(m_locale,
            RootServices {
                std::make_unique<ApiClient>(),
                m_keyStore,
                m_preferences,
                m_serverConfig,
                m_quiet,
                m_quiet,
                Clock::system(),
                RandomSource::system(),
                [](const QString& baseUrl, const QString& token) {
                    return std::make_unique<Realtime>(baseUrl, token);
                },
                &openDeviceSettings,
            });
        m_shell->resize(1920, 1080);
        m_shell->show();
        m_shell->root().start();
    }

    QWidget* screen() const { return m_shell->root().screen(); }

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

// The event loop for `duration`, sleeping while there is nothing to do, as the program's own
// loop does.
void runFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

std::chrono::microseconds cpuTime()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

// One measurement: a simulator serving `facility`, a board client shown and settled, then
// the window. False when the board screen never came.
bool measure(const char* what, const QString& facility, std::chrono::seconds window)
{
    test::Simulator sim({ QStringLiteral("--facility"), facility });
    if (sim.address().isEmpty()) {
        std::fprintf(stderr, "%s: the simulator did not start\n", what);
        return false;
    }
    BoardClient client(sim);
    QElapsedTimer waited;
    waited.start();
    while (!(client.screen() && client.screen()->objectName() == QLatin1String("boardScreen"))
        && waited.elapsed() < 30000)
        runFor(100ms);
    if (!client.screen() || client.screen()->objectName() != QLatin1String("boardScreen")) {
        std::fprintf(stderr, "%s: the board screen did not appear\n", what);
        return false;
    }
    // The first snapshot, the plan image and the first full frame come and go.
    runFor(3s);

    QElapsedTimer wall;
    const auto cpuBefore = cpuTime();
    wall.start();
    runFor(window);
    const double cpuSeconds = double((cpuTime() - cpuBefore).count()) / 1e6;
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;

    const auto* plan = client.screen()->findChild<PlanView*>();
    std::printf("%-10s %6.2f %% of one core over %.1f s (plan %s)\n", what,
        100.0 * cpuSeconds / wallSeconds, wallSeconds,
        !plan                   ? "not on the board screen"
            : plan->animating() ? "animating"
                                : "still");
    return true;
}

} // namespace
} // namespace kestrolan

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KESTROLAN_BIN_DIR"))
        qputenv("KESTROLAN_BIN_DIR", KESTROLAN_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("KESTROLAN_SOURCE_DIR"))
        qputenv("KESTROLAN_SOURCE_DIR", KESTROLAN_SOURCE_DIR);
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    const QTemporaryDir dir;
    // A forklift on its way with a load for the hazardous goods store: its dashes run.
    const nlohmann::json onItsWay = nlohmann::json::array({ {
        { "location", "loc-paint-booth-1" },
        { "callType", "ct-hazmat" },
        { "target", "loc-hazmat-store" },
        { "status", "accepted" },
        { "forklift", "fl-06" },
        { "ageMinutes", 3 },
    } });
    const bool ok = kestrolan::measure("animating",
                        kestrolan::writeFacility(dir, QStringLiteral("moving.json"), onItsWay),
                        std::chrono::seconds(seconds))
        && kestrolan::measure("still",
            kestrolan::writeFacility(dir, QStringLiteral("still.json"), nlohmann::json::array()),
            std::chrono::seconds(seconds));
    return ok ? 0 : 1;
}
