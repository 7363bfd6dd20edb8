// The parts of --explore on the large generated bench, once its three configurations are
// read and its configuration file rendered (the regular run's own work, not measured here).
#include "driver/KtbAssembly.h"
#include "explore/BenchGraph.h"
#include "explore/BenchPage.h"
#include "explore/Explorer.h"
#include "explore/KtbLineMap.h"
#include "explore/RouteMap.h"
#include "timing/BenchTiming.h"
#include "model/System.h"
#include "xml/SystemReader.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <array>
#include <memory>

namespace {

using namespace mwr;

// Everything one regular run would have produced for the large bench: the settings, the parsed
// document that result() passes on, one System per configuration and the assembled KTB text. The
// warnings are never filled here, so they stay empty.
struct LargeBench {
    DriverSettings settings;
    tinyxml2::XMLDocument document{true, tinyxml2::PRESERVE_WHITESPACE};
    std::array<std::unique_ptr<System>, 3> systems;
    std::string ktb;
    std::vector<std::string> warnings;

    LargeBench() {
        settings.inputPath = LARGE_BENCH_DOCUMENT;
        settings.entryPoint = LARGE_BENCH_ENTRY;
        settings.entryPointGiven = true;
        document.LoadFile(LARGE_BENCH_DOCUMENT);
        const PathName entry(std::string(LARGE_BENCH_ENTRY));
        // This order fixes the index of each configuration: systems[0] is RAM, systems[1]
        // FLASH_RAM_INIT and systems[2] FLASH_NVM. assembleKtb and result() take them in that
        // order, and the benches that need a single configuration use systems[0].
        const TypeSystem types[] = {TypeSystem::RAM, TypeSystem::FLASH_RAM_INIT, TypeSystem::FLASH_NVM};
        for (size_t i = 0; i < 3; ++i) {
            systems[i] = std::make_unique<System>();
            fill_system(*systems[i], document, entry, types[i], true);
        }
        ktb = assembleKtb(systems[0]->getKtb(), systems[1]->getKtb(), systems[2]->getKtb());
    }

    RegularRunResult result() const {
        // Builds a fresh RegularRunResult on each call from pointers to the systems this bench
        // owns, so the result must not outlive the bench.
        return {settings, document, {systems[0].get(), systems[1].get(), systems[2].get()}, ktb, warnings};
    }
};

// A function-local static, so the document is read and the three systems filled only once, on the
// first call. Each benchmark calls this before its timed loop, so that cost is never measured.
const LargeBench& largeBench() {
    static const LargeBench bench;
    return bench;
}

void KtbLineMap(benchmark::State& state) {
    const LargeBench& bench = largeBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(mapKtbLines(bench.ktb, bench.result().systems));
}
BENCHMARK(KtbLineMap)->Unit(benchmark::kMillisecond);

void RouteMapText(benchmark::State& state) {
    const LargeBench& bench = largeBench();
    // The line map and the timing model are built once, outside the loop, so only renderRouteMap
    // is timed.
    const std::vector<KtbSectionRange> ktb = mapKtbLines(bench.ktb, bench.result().systems);
    const BenchTiming timing = analyseBenchTiming(*bench.systems[0]);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderRouteMap({bench.settings.inputPath, bench.settings.entryPoint,
                                                 *bench.systems[0], bench.warnings, ktb, timing}));
}
BENCHMARK(RouteMapText)->Unit(benchmark::kMillisecond);

void BenchPicture(benchmark::State& state) {
    const LargeBench& bench = largeBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderBenchSvg(*bench.systems[0]));
}
BENCHMARK(BenchPicture)->Unit(benchmark::kMillisecond);

// The picture of a 24-switch bench by the shape of its switching network: 0 ring, 1 mesh (the
// ring with chords), 2 tree (a line); each read once, its RAM configuration only.
const System& shapeBench(size_t shape) {
    // The immediately invoked lambda reads all three documents on the first call. Every shape uses
    // LARGE_BENCH_ENTRY as its entry point.
    static const std::array<std::unique_ptr<System>, 3> benches = [] {
        const char* const documents[] = {LARGE_BENCH_DOCUMENT, MESH_BENCH_DOCUMENT, TREE_BENCH_DOCUMENT};
        std::array<std::unique_ptr<System>, 3> read;
        for (size_t i = 0; i < read.size(); ++i) {
            tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
            document.LoadFile(documents[i]);
            read[i] = std::make_unique<System>();
            fill_system(*read[i], document, PathName(std::string(LARGE_BENCH_ENTRY)), TypeSystem::RAM, true);
        }
        return read;
    }();
    // at() throws std::out_of_range for a shape above 2. The only registered arguments are 0, 1
    // and 2.
    return *benches.at(shape);
}

void BenchPictureByShape(benchmark::State& state) {
    const System& system = shapeBench(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(renderBenchSvg(system));
}
BENCHMARK(BenchPictureByShape)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Everything --explore renders, as the run calls it.
void WholeExplorer(benchmark::State& state) {
    const LargeBench& bench = largeBench();
    // This is the only bench that times renderExplorer on the full three-configuration result.
    for (auto _ : state)
        benchmark::DoNotOptimize(renderExplorer(bench.result()));
}
BENCHMARK(WholeExplorer)->Unit(benchmark::kMillisecond);

} // namespace
