// What --timing (and --wopanets) add to a regular run of the large generated bench, once its
// RAM configuration is read and completed (the run's own work, not measured here): as
// generated (no route has a BAG, so every port is unbounded at once) and shaped (every route
// has one, so bursts propagate through every port). The figure to hold against the 0.5 s the
// option may add is TimingOption on the shaped bench.
#include "model/System.h"
#include "timing/BenchTiming.h"
#include "timing/TimingTable.h"
#include "timing/WopanetsExport.h"
#include "xml/SystemReader.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <memory>

namespace {

using namespace mwr;

std::unique_ptr<System> readRam(const char* path) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.LoadFile(path);
    auto system = std::make_unique<System>();
    fill_system(*system, document, PathName(), TypeSystem::RAM, true);
    return system;
}

// state.range(0): 0 the bench as generated, 1 the shaped bench.
const System& bench(const benchmark::State& state) {
    static const std::unique_ptr<System> generated = readRam(LARGE_BENCH_DOCUMENT);
    static const std::unique_ptr<System> shaped = readRam(SHAPED_BENCH_DOCUMENT);
    return state.range(0) == 0 ? *generated : *shaped;
}

void BenchModel(benchmark::State& state) {
    const System& ram = bench(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(analyseBenchTiming(ram));
    const BenchTiming timing = analyseBenchTiming(ram);
    size_t unbounded = 0;
    for (const PortTiming& port : timing.result.ports)
        unbounded += port.bounded ? 0 : 1;
    state.counters["routes"] = static_cast<double>(timing.flows.size());
    state.counters["ports"] = static_cast<double>(timing.ports.size());
    state.counters["unbounded"] = static_cast<double>(unbounded);
}
BENCHMARK(BenchModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Everything --timing does: the model, the table and the warnings.
void TimingOption(benchmark::State& state) {
    const System& ram = bench(state);
    for (auto _ : state) {
        const BenchTiming timing = analyseBenchTiming(ram);
        benchmark::DoNotOptimize(renderTimingTable(timing));
        benchmark::DoNotOptimize(timingWarnings(timing));
    }
}
BENCHMARK(TimingOption)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void WopanetsOption(benchmark::State& state) {
    const System& ram = bench(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderWopanets(ram, analyseBenchTiming(ram), SHAPED_BENCH_DOCUMENT));
}
BENCHMARK(WopanetsOption)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
