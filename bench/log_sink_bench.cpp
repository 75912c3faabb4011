#include "platform/log_file.h"
#include "platform/log_sink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

using namespace std::chrono_literals;

namespace kestrolan {
namespace {

// Stands in for stderr, whose cost is the terminal's and the same with or without the sink.
void discard(QtMsgType, const QMessageLogContext&, const QString&)
{
}

const QLoggingCategory category("kestrolan.bench");

// What a line costs the thread that logs it. The writer's own thread is not counted; every
// thousand lines the clock stops while the writer catches up, so that no line is dropped.
void logLines(benchmark::State& state, QtMsgType type, const QString& folder)
{
    const QtMessageHandler previous = qInstallMessageHandler(&discard);
    {
        std::optional<LogSink> sink;
        if (!folder.isEmpty()) {
            sink.emplace();
            sink->writeTo(folder);
        }
        int lines = 0;
        for (auto _ : state) {
            if (type == QtWarningMsg)
                qCWarning(category)
                    << "The channel is down (the connection closed); trying again in" << 4000
                    << "ms";
            else
                qCInfo(category) << "The channel is down (the connection closed); trying again in"
                                 << 4000 << "ms";
            if (++lines % 1000 == 0 && sink) {
                state.PauseTiming();
                sink->flush(10s);
                state.ResumeTiming();
            }
        }
    }
    qInstallMessageHandler(previous);
    state.SetItemsProcessed(state.iterations());
}

void withoutSink(benchmark::State& state)
{
    logLines(state, QtInfoMsg, QString());
}

void infoToTheFile(benchmark::State& state)
{
    QTemporaryDir folder;
    logLines(state, QtInfoMsg, folder.path());
}

// A warning also goes into the ring the diagnostics page reads.
void warningToTheFile(benchmark::State& state)
{
    QTemporaryDir folder;
    logLines(state, QtWarningMsg, folder.path());
}

// A disk that refuses every write costs the caller no more than one that takes them.
void infoToAFullDisk(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!QFile::link(
            QStringLiteral("/dev/full"), QDir(folder.path()).filePath(LogFile::fileName()))) {
        state.SkipWithError("no /dev/full");
        return;
    }
    logLines(state, QtInfoMsg, folder.path());
}

} // namespace
} // namespace kestrolan

BENCHMARK(kestrolan::withoutSink)->Unit(benchmark::kMicrosecond);
BENCHMARK(kestrolan::infoToTheFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(kestrolan::warningToTheFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(kestrolan::infoToAFullDisk)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
