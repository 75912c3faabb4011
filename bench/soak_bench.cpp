// Months on a wall, compressed: one client of the given kind against the simulator with its
// demo driver and a fast clock, under steady traffic (calls raised across the plant, the
// device's own taps), for minutes of real time. It samples the process's resident memory and
// open file descriptors and says whether they stopped growing after the warm-up.
//
// Usage: soak_bench location|forklift|board [MINUTES] [RATE]
//   MINUTES of real time (10 by default; 1 checks that it works), RATE simulated seconds a real
//   second (60 by default, so ten minutes are ten hours of a plant's day).
// Exits with 1 when memory grows by 0.5 MB or more an hour of simulated traffic after the
// warm-up, when descriptors keep growing, or when the device leaves its work screen.

#include "integration/support/simulator.h"
#include "support/live_client.h"
#include "support/paced_clock.h"
#include "support/proc_status.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace kestrolan {
namespace {

struct Kind {
    const char* name;
    DeviceKind kind;
    const char* assignedId;
    const char* screen;
    QSize size;
};

constexpr Kind kinds[] = {
    { "location", DeviceKind::location, "loc-press-line-1", "locationScreen", { 1280, 720 } },
    { "forklift", DeviceKind::forklift, "fl-07", "forkliftScreen", { 1280, 720 } },
    { "board", DeviceKind::board, "Soak board", "boardScreen", { 1920, 1080 } },
};

// Stations and call types that need no destination, for the calls raised across the plant.
const char* const stations[] = { "loc-press-line-2", "loc-press-line-3", "loc-weld-cell-1",
    "loc-weld-cell-2", "loc-assembly-line-1", "loc-assembly-line-2", "loc-kitting-area" };
const char* const callTypes[] = { "ct-waste", "ct-scrap", "ct-empty-pallets" };

struct Sample {
    double minutes;    // real time since the start
    double simHours;   // simulated time since the start
    double residentMb; // VmRSS
    int descriptors;   // entries of /proc/self/fd
};

int descriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// The least-squares slope of resident memory over simulated hours.
double growthPerSimHour(const std::vector<Sample>& samples)
{
    const double n = double(samples.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : samples) {
        sx += s.simHours;
        sy += s.residentMb;
        sxx += s.simHours * s.simHours;
        sxy += s.simHours * s.residentMb;
    }
    const double spread = n * sxx - sx * sx;
    return spread > 0 ? (n * sxy - sx * sy) / spread : 0;
}

// The simulator's "now", to start the client's paced clock in step with it.
std::optional<Clock::TimePoint> simulatorNow(const test::Simulator& sim)
{
    const auto clock
        = nlohmann::json::parse(sim.read(QStringLiteral("clock")).toStdString(), nullptr, false);
    if (!clock.is_object() || !clock.contains("now") || !clock["now"].is_string())
        return std::nullopt;
    const QDateTime now = QDateTime::fromString(
        QString::fromStdString(clock["now"].get<std::string>()), Qt::ISODateWithMs);
    if (!now.isValid())
        return std::nullopt;
    return Clock::TimePoint(std::chrono::milliseconds(now.toMSecsSinceEpoch()));
}

// What happens on the plant's floor while the client is watched: calls raised at other
// stations, and the device's own taps as its user would make them.
class Floor : public QObject {
public:
    Floor(const test::Simulator& sim, const Kind& kind, const bench::LiveClient& client)
        : m_sim(sim)
        , m_kind(kind)
        , m_client(client)
    {
        connect(&m_raise, &QTimer::timeout, this, &Floor::raiseElsewhere);
        connect(&m_tap, &QTimer::timeout, this, &Floor::tap);
        m_raise.start(1500);
        // The demo driver takes a call after a few simulated seconds, which the fast clock
        // makes a fraction of a real one: a driver who wants one has to be quick.
        m_tap.start(kind.kind == DeviceKind::location ? 4000 : 100);
    }

    int raised() const { return m_raised; }
    int taps() const { return m_taps; }

private:
    void raiseElsewhere()
    {
        auto* random = QRandomGenerator::global();
        const nlohmann::json body {
            { "locationId", stations[random->bounded(int(std::size(stations)))] },
            { "callTypeId", callTypes[random->bounded(int(std::size(callTypes)))] },
        };
        // A station that already has such a call open refuses another: that is traffic too.
        if (m_sim.control(QStringLiteral("calls"), QByteArray::fromStdString(body.dump())) == 201)
            ++m_raised;
    }

    void tap()
    {
        QWidget* screen = m_client.screen();
        if (!screen)
            return;
        if (m_kind.kind == DeviceKind::location) {
            // A confirmation left open from the last tap is answered first.
            if (click(screen, QStringLiteral("confirmCallNow")))
                return;
            const char* type = callTypes[m_turn++ % int(std::size(callTypes))];
            if (click(screen, QStringLiteral("callButton_") + QLatin1String(type)))
                ++m_taps;
        } else if (m_kind.kind == DeviceKind::forklift) {
            // The driver reports the next step of the job, or takes the first call offered.
            if (click(screen, QStringLiteral("jobStep")))
                ++m_taps;
            else if (clickFirst(screen, QStringLiteral("accept_")))
                ++m_taps;
        }
    }

    static bool usable(const QAbstractButton* button)
    {
        return button->isVisible() && button->isEnabled();
    }
    static bool click(QWidget* screen, const QString& name)
    {
        for (auto* button : screen->window()->findChildren<QAbstractButton*>(name))
            if (usable(button)) {
                button->click();
                return true;
            }
        return false;
    }
    static bool clickFirst(QWidget* screen, const QString& prefix)
    {
        for (auto* button : screen->findChildren<QAbstractButton*>())
            if (button->objectName().startsWith(prefix) && usable(button)) {
                button->click();
                return true;
            }
        return false;
    }

    const test::Simulator& m_sim;
    const Kind& m_kind;
    const bench::LiveClient& m_client;
    QTimer m_raise;
    QTimer m_tap;
    int m_raised = 0;
    int m_taps = 0;
    int m_turn = 0;
};

int soak(const Kind& kind, std::chrono::minutes length, double rate)
{
    test::Simulator sim(
        { QStringLiteral("--demo-driver"), QStringLiteral("--clock-rate"), QString::number(rate) });
    const auto start = simulatorNow(sim);
    if (!start) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    bench::PacedClock clock(*start, rate);
    const bench::LiveClient client(
        sim, kind.kind, QString::fromLatin1(kind.assignedId), kind.size, clock);
    if (!client.waitForScreen(QString::fromLatin1(kind.screen), 30s)) {
        std::fprintf(stderr, "%s: the work screen did not appear\n", kind.name);
        return 1;
    }
    Floor floor(sim, kind, client);

    // The first quarter, at most two minutes, is warm-up: caches, fonts, the first pages of
    // every list the traffic brings.
    const auto warmUp
        = std::min<std::chrono::milliseconds>(2min, std::chrono::milliseconds(length) / 4);
    std::printf("%s: %lld min at %g simulated seconds a second; warm-up %lld s\n", kind.name,
        qint64(length.count()), rate, qint64(warmUp.count() / 1000));
    std::printf(
        "%8s %10s %10s %6s %8s %6s\n", "minutes", "sim hours", "RSS MB", "fds", "raised", "taps");

    std::vector<Sample> samples;
    QElapsedTimer wall;
    wall.start();
    bool left = false;
    int taken = 0;
    while (wall.elapsed() < std::chrono::milliseconds(length).count() && !left) {
        bench::runFor(10s);
        const double minutes = double(wall.elapsed()) / 60000.0;
        const Sample sample { minutes, minutes * rate / 60.0,
            bench::statusMb(QStringLiteral("self"), "VmRSS"), descriptors() };
        left = !client.screen() || client.screen()->objectName() != QLatin1String(kind.screen);
        if (wall.elapsed() >= warmUp.count())
            samples.push_back(sample);
        if (++taken % 6 == 0 || left)
            std::printf("%8.1f %10.1f %10.1f %6d %8d %6d\n", sample.minutes, sample.simHours,
                sample.residentMb, sample.descriptors, floor.raised(), floor.taps());
        std::fflush(stdout);
    }
    if (left) {
        std::printf("%s: left its work screen for %s\n", kind.name,
            client.screen() ? qPrintable(client.screen()->objectName()) : "none");
        return 1;
    }
    if (samples.size() < 3) {
        std::fprintf(stderr, "too short to judge: run for at least a minute\n");
        return 1;
    }
    const auto [fewest, most] = std::minmax_element(samples.begin(), samples.end(),
        [](const Sample& a, const Sample& b) { return a.descriptors < b.descriptors; });
    const double growth = growthPerSimHour(samples);
    const bool descriptorsSteady = samples.back().descriptors <= samples.front().descriptors + 2;
    std::printf("%s after warm-up: RSS %.1f -> %.1f MB (%+.3f MB a simulated hour), "
                "descriptors %d..%d (%d -> %d); %d calls raised elsewhere, %d taps\n",
        kind.name, samples.front().residentMb, samples.back().residentMb, growth,
        fewest->descriptors, most->descriptors, samples.front().descriptors,
        samples.back().descriptors, floor.raised(), floor.taps());
    const bool steady = growth < 0.5 && descriptorsSteady;
    std::printf("%s: %s\n", kind.name, steady ? "steady" : "GROWING");
    return steady ? 0 : 1;
}

} // namespace
} // namespace kestrolan

int main(int argc, char** argv)
{
    const kestrolan::bench::LiveApplication app(argc, argv);

    const QByteArray name = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const kestrolan::Kind* kind = nullptr;
    for (const auto& candidate : kestrolan::kinds)
        if (name == candidate.name)
            kind = &candidate;
    const int minutes = argc > 2 ? QByteArray(argv[2]).toInt() : 10;
    const double rate = argc > 3 ? QByteArray(argv[3]).toDouble() : 60;
    if (!kind || minutes <= 0 || !(rate > 0 && rate <= 3600)) {
        std::fprintf(stderr, "usage: %s location|forklift|board [MINUTES] [RATE]\n", argv[0]);
        return 2;
    }
    return kestrolan::soak(*kind, std::chrono::minutes(minutes), rate);
}
