// How fast the client starts and how light it sits, against a bare Qt Widgets window (one
// label, same Qt, same machine): the two programs alternate, each pinned to core 0, on an X
// server of the bench's own. For each run: the time from starting the process to the first
// drawing in a window it mapped (the X Damage extension, the same for both), the peak and the
// resident memory and the CPU time after five seconds. The client runs on the connect screen
// and, paired with the simulator, on the location, forklift and board screens.
//
// Usage: scripts/in-session build/bin/startup_bench [RUNS]   (7 by default)
// It needs a session bus with an unlocked key store, which scripts/in-session provides.

#include "api/models.h"
#include "integration/support/client_device.h"
#include "integration/support/simulator.h"
#include "platform/key_store.h"
#include "platform/preferences.h"
#include "server/server_config.h"
#include "support/await.h"
#include "support/proc_status.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace kestrolan {
namespace {

constexpr auto settleTime = 5s;

struct Figures {
    double firstFrameMs = 0;
    double peakMb = 0;
    double residentMb = 0;
    double cpuMs = 0;
};

// User and system time of a process so far.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime are 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return 1000.0 * ticks / double(sysconf(_SC_CLK_TCK));
}

// An X server of the bench's own and a connection that watches every window of it being
// mapped and drawn in.
class Screen {
public:
    Screen()
    {
        int fds[2];
        if (pipe(fds) != 0)
            qFatal("no pipe");
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({ QStringLiteral("-displayfd"), QString::number(fds[1]),
            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        m_server.setChildProcessModifier([fd = fds[0]] { ::close(fd); });
        m_server.start();
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t got = ::read(fds[0], number, sizeof number - 1);
        ::close(fds[0]);
        if (got <= 0)
            qFatal("Xvfb did not start");
        m_name = QStringLiteral(":") + QString::fromLatin1(number).trimmed();

        // The server names its display a moment before it takes connections now and then.
        m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
        for (int attempt = 1; attempt < 50 && xcb_connection_has_error(m_connection); ++attempt) {
            xcb_disconnect(m_connection);
            QThread::msleep(100);
            m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
        }
        if (const int error = xcb_connection_has_error(m_connection))
            qFatal("cannot reach %s (error %d)", qPrintable(m_name), error);
        const xcb_query_extension_reply_t* damage
            = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            qFatal("the X server has no Damage extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(m_connection,
            xcb_damage_query_version(
                m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        // Damage on the root window reports drawing in every window of the screen.
        m_damage = xcb_generate_id(m_connection);
        xcb_damage_create(m_connection, m_damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(m_connection);
    }

    ~Screen()
    {
        xcb_disconnect(m_connection);
        m_server.terminate();
        m_server.waitForFinished();
    }

    QString name() const { return m_name; }

    // Starts the program on core 0 and measures it; none when it drew nothing within 30 s, or
    // did not print `expected` (when given) within the five seconds.
    std::optional<Figures> measure(const QString& program, const QStringList& arguments,
        QProcessEnvironment environment, const QString& expected = {})
    {
        drain();
        environment.insert(QStringLiteral("DISPLAY"), m_name);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral("taskset"),
            QStringList { QStringLiteral("-c"), QStringLiteral("0"), program } + arguments);

        std::optional<double> firstFrame;
        bool mapped = false;
        while (!firstFrame && clock.elapsed() < 30000) {
            pollfd watch { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
            ::poll(&watch, 1, 10);
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const int type = event->response_type & ~0x80;
                if (type == XCB_MAP_NOTIFY) {
                    mapped = true;
                } else if (type == m_damageEvent) {
                    if (mapped && !firstFrame)
                        firstFrame = double(clock.nsecsElapsed()) / 1e6;
                    xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
                    xcb_flush(m_connection);
                }
                std::free(event);
            }
        }
        std::optional<Figures> figures;
        if (firstFrame) {
            const qint64 rest = std::chrono::milliseconds(settleTime).count() - clock.elapsed();
            if (rest > 0)
                QThread::msleep(ulong(rest));
            const qint64 pid = process.processId();
            figures = Figures { *firstFrame, bench::statusMb(QString::number(pid), "VmHWM"),
                bench::statusMb(QString::number(pid), "VmRSS"), cpuMs(pid) };
            // Without an event loop, what the program printed is read in here.
            while (process.waitForReadyRead(100)) { }
            if (!expected.isEmpty()
                && !QString::fromUtf8(process.readAllStandardError()).contains(expected)) {
                std::fprintf(
                    stderr, "%s did not show %s\n", qPrintable(program), qPrintable(expected));
                figures.reset();
            }
        }
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
        return figures;
    }

private:
    void drain()
    {
        xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
        xcb_flush(m_connection);
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    QProcess m_server;
    QString m_name;
    xcb_connection_t* m_connection = nullptr;
    xcb_damage_damage_t m_damage = 0;
    int m_damageEvent = 0;
};

struct Spread {
    double median, least, most;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return { median, values.front(), values.back() };
}

void report(
    const char* screen, const std::vector<Figures>& bare, const std::vector<Figures>& client)
{
    struct Metric {
        const char* name;
        double Figures::*field;
    };
    constexpr Metric metrics[] = {
        { "first frame ms", &Figures::firstFrameMs },
        { "peak RSS MB", &Figures::peakMb },
        { "RSS MB at 5 s", &Figures::residentMb },
        { "CPU ms in 5 s", &Figures::cpuMs },
    };
    std::printf("\n%s (%zu runs each)\n", screen, client.size());
    std::printf(
        "%-16s %26s %26s %8s\n", "", "bare: median (min-max)", "client: median (min-max)", "ratio");
    for (const Metric& metric : metrics) {
        std::vector<double> b, c;
        for (const Figures& f : bare)
            b.push_back(f.*metric.field);
        for (const Figures& f : client)
            c.push_back(f.*metric.field);
        const Spread sb = spread(b);
        const Spread sc = spread(c);
        std::printf("%-16s %9.1f (%6.1f-%6.1f) %9.1f (%6.1f-%6.1f) %7.2fx\n", metric.name,
            sb.median, sb.least, sb.most, sc.median, sc.least, sc.most,
            sb.median > 0 ? sc.median / sb.median : 0.0);
    }
    std::fflush(stdout);
}

struct Case {
    const char* screen;
    std::optional<DeviceKind> kind; // none: unpaired, the connect screen
    const char* assignedId;
};

constexpr Case cases[] = {
    { "connect", std::nullopt, "" },
    { "location", DeviceKind::location, "loc-press-line-1" },
    { "forklift", DeviceKind::forklift, "fl-07" },
    { "board", DeviceKind::board, "Start-up board" },
};

} // namespace
} // namespace kestrolan

int main(int argc, char** argv)
{
    using namespace kestrolan;
    if (qEnvironmentVariableIsEmpty("KESTROLAN_BIN_DIR"))
        qputenv("KESTROLAN_BIN_DIR", KESTROLAN_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("KESTROLAN_SOURCE_DIR"))
        qputenv("KESTROLAN_SOURCE_DIR", KESTROLAN_SOURCE_DIR);
    // The client's own names, so that the address saved here is the one it reads.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrolan"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrolan"));
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [RUNS]\n", argv[0]);
        return 2;
    }

    const QString bin = qEnvironmentVariable("KESTROLAN_BIN_DIR");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The client names each screen it shows, which tells that a run reached the right one.
    environment.insert(
        QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrolan.ui.debug=true"));
    test::Simulator sim;
    if (sim.address().isEmpty()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    SettingsPreferences preferences;
    ServerConfig serverConfig(preferences);
    serverConfig.save(sim.address());
    KeychainStore keyStore;
    Screen screen;
    std::printf("Start-up on %s, %d alternating runs a screen, both programs on core 0\n",
        qPrintable(screen.name()), runs);

    for (const Case& c : cases) {
        const auto stored = c.kind
            ? test::await(keyStore.write(QStringLiteral("device_token"),
                test::pairThroughApi(sim, *c.kind, QString::fromLatin1(c.assignedId))))
            : test::await(keyStore.remove(QStringLiteral("device_token")));
        if (!stored.ok()) {
            std::fprintf(stderr, "the key store is not available: run inside scripts/in-session\n");
            return 1;
        }
        std::vector<Figures> bare, client;
        for (int i = 0; i < runs; ++i) {
            const auto b = screen.measure(bin + QStringLiteral("/bare_window"), {}, environment);
            const auto k = screen.measure(bin + QStringLiteral("/kestrolan"),
                { QStringLiteral("--windowed") }, environment,
                QStringLiteral("Showing %1Screen").arg(QLatin1String(c.screen)));
            if (!b || !k) {
                std::fprintf(stderr, "%s: a run failed\n", c.screen);
                return 1;
            }
            bare.push_back(*b);
            client.push_back(*k);
        }
        report(c.screen, bare, client);
    }
    return 0;
}
