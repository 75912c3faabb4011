#include "api/api_client.h"
#include "api/board_data.h"
#include "platform/clock.h"
#include "screens/board/plan_view.h"
#include "support/scripted_http_server.h"
#include "ui/theme_fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace kestrolan {
namespace {

constexpr QSize boardSize(1920, 1080);
// The board's size factor at that width: width / 1280 within [0.75, 2.2].
constexpr double uiScale = 1920.0 / 1280.0;

const char* const plants[] = { "board_demo.json", "board_large.json" };

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

BoardData snapshot(int plant)
{
    const QByteArray bytes
        = readFile(QStringLiteral(KESTROLAN_BENCH_DATA "/") + QLatin1String(plants[plant]));
    return BoardData::fromJson(
        nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size()));
}

// The same plant a moment later: its first pending call has been accepted, as after a
// "call.updated" event.
BoardData updated(BoardData data)
{
    for (Call& call : data.calls) {
        if (call.status == CallStatus::pending) {
            call.status = CallStatus::accepted;
            call.forkliftName = QStringLiteral("FL-99");
            break;
        }
    }
    return data;
}

// Counts the paint events a view receives, so that a frame that draws nothing shows up.
class PaintCounter : public QObject {
public:
    using QObject::QObject;
    int paints = 0;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

// Runs the event loop until `done` holds or `limit` has passed.
template <typename Condition> void spinUntil(Condition done, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A board's plan shown at 1920×1080, its frames ticked by a manual clock. The plan image is
// served on loopback, so a plant with one draws it as the board would.
struct Board {
    explicit Board(int plant)
        : data(snapshot(plant))
        , view(api, clock)
    {
        test::ScriptedReply image;
        image.contentType = "image/png";
        image.body = readFile(QStringLiteral(KESTROLAN_SIM_FACILITIES "/demo_plan.png"));
        server.setFallback(image);
        api.setBaseUrl(server.baseUrl());
        api.setToken(QStringLiteral("bench"));
        view.installEventFilter(&counter);
        view.setUiScale(uiScale);
        view.resize(boardSize);
        view.show();
        spinUntil([this] { return view.windowHandle() && view.windowHandle()->isExposed(); }, 5s);
        view.setData(data);
        if (data.imageVersion) {
            spinUntil([this] { return !server.requests().isEmpty(); }, 2s);
            spinUntil([] { return false; }, 300ms);
        }
        frame();
    }

    // Delivers what the frame asked for: the repaint of what it marked dirty.
    static void frame() { QCoreApplication::sendPostedEvents(); }

    test::ScriptedHttpServer server;
    ApiClient api;
    ManualClock clock;
    BoardData data;
    PaintCounter counter;
    PlanView view;
};

void report(benchmark::State& state, const Board& board, int paintsBefore, qint64 pixelsBefore)
{
    const double frames = double(state.iterations());
    state.SetLabel(plants[state.range(0)]);
    state.counters["animating"] = board.view.animating() ? 1 : 0;
    state.counters["paints_per_frame"] = (board.counter.paints - paintsBefore) / frames;
    state.counters["pixels_per_frame"] = double(board.counter.pixels - pixelsBefore) / frames;
}

// A steady animated frame, the cost of every 60th of a second: 16 ms pass, the view's frame
// timer fires, and what it marked dirty is repainted.
void steadyFrame(benchmark::State& state)
{
    Board board(int(state.range(0)));
    const int paints = board.counter.paints;
    const qint64 pixels = board.counter.pixels;
    for (auto _ : state) {
        board.clock.advance(16ms);
        Board::frame();
    }
    report(state, board, paints, pixels);
}

// The first frame after a new snapshot: what never moves is drawn afresh.
void newSnapshotFrame(benchmark::State& state)
{
    Board board(int(state.range(0)));
    const BoardData snapshots[] = { updated(board.data), board.data };
    const int paints = board.counter.paints;
    const qint64 pixels = board.counter.pixels;
    int next = 0;
    for (auto _ : state) {
        board.view.setData(snapshots[next]);
        next = 1 - next;
        Board::frame();
    }
    report(state, board, paints, pixels);
}

// The first frame after a new size: the plan fitted and drawn afresh.
void newSizeFrame(benchmark::State& state)
{
    Board board(int(state.range(0)));
    const QSize sizes[] = { boardSize - QSize(0, 40), boardSize };
    const int paints = board.counter.paints;
    const qint64 pixels = board.counter.pixels;
    int next = 0;
    for (auto _ : state) {
        board.view.resize(sizes[next]);
        next = 1 - next;
        Board::frame();
    }
    report(state, board, paints, pixels);
}

} // namespace
} // namespace kestrolan

// 0: the demo plant, 1: the large plant.
BENCHMARK(kestrolan::steadyFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(kestrolan::newSnapshotFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(kestrolan::newSizeFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kestrolan::useRoboto();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
