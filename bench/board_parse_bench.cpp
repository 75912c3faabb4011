#include "api/board_data.h"

#include <QFile>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace kestrolan {
namespace {

// The board snapshots the simulator served for the demo and the large plant, as captured by
// bench/capture_board_snapshots.py.
const char* const plants[] = { "board_demo.json", "board_large.json" };

QByteArray snapshot(const benchmark::State& state)
{
    QFile file(QStringLiteral(KESTROLAN_BENCH_DATA "/") + QLatin1String(plants[state.range(0)]));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    return file.readAll();
}

void label(benchmark::State& state, const QByteArray& bytes)
{
    state.SetLabel(plants[state.range(0)]);
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

// What the board does with every reply: the text parsed and read into the snapshot.
void parseAndModel(benchmark::State& state)
{
    const QByteArray bytes = snapshot(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(BoardData::fromJson(
            nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size())));
    label(state, bytes);
}

// The two halves of it, to tell which one the time goes to.
void parseOnly(benchmark::State& state)
{
    const QByteArray bytes = snapshot(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size()));
    label(state, bytes);
}

void modelOnly(benchmark::State& state)
{
    const QByteArray bytes = snapshot(state);
    const nlohmann::json parsed
        = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(BoardData::fromJson(parsed));
    label(state, bytes);
}

// The yardstick: Qt's own reader on the same bytes, building no records.
void qtDocument(benchmark::State& state)
{
    const QByteArray bytes = snapshot(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    label(state, bytes);
}

} // namespace
} // namespace kestrolan

// 0: the demo plant, 1: the large plant.
BENCHMARK(kestrolan::parseAndModel)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(kestrolan::qtDocument)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(kestrolan::parseOnly)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(kestrolan::modelOnly)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
