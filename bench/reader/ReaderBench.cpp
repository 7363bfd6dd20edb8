// Reading a bench of 256 equipments (32 switches with 7 hosts each) and 4094 routes, the
// largest document the schema allows, stage by stage.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include <tinyxml2.h>

#include "model/System.h"
#include "xml/SystemReader.h"
#include "xml/XmlValidator.h"

namespace {

const char* const DOCUMENT = LARGE_BENCH_DOCUMENT;

void loadDocument(tinyxml2::XMLDocument& document) {
    if (document.LoadFile(DOCUMENT) != tinyxml2::XML_SUCCESS) {
        throw std::runtime_error(std::string("cannot load ") + DOCUMENT);
    }
}

void BM_ValidateLargeBench(benchmark::State& state) {
    for (auto _ : state) {
        mwr::validateXML(DOCUMENT);
    }
}
BENCHMARK(BM_ValidateLargeBench)->Unit(benchmark::kMillisecond);

void BM_LoadLargeBench(benchmark::State& state) {
    for (auto _ : state) {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        loadDocument(document);
        benchmark::DoNotOptimize(document.RootElement());
    }
}
BENCHMARK(BM_LoadLargeBench)->Unit(benchmark::kMillisecond);

// The readers alone: equipments, ports, links, routes and the name checks.
void BM_ReadLargeBench(benchmark::State& state) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    loadDocument(document);
    for (auto _ : state) {
        mwr::System system;
        mwr::readSystem(system, document, mwr::PathName(), mwr::TypeSystem::RAM);
        benchmark::DoNotOptimize(system.routes.size());
    }
}
BENCHMARK(BM_ReadLargeBench)->Unit(benchmark::kMillisecond);

// What the configurator does for one configuration: validate, load, fill_system with the
// configuration pipeline.
void BM_FillLargeBench(benchmark::State& state) {
    for (auto _ : state) {
        mwr::validateXML(DOCUMENT);
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        loadDocument(document);
        mwr::System system;
        mwr::fill_system(system, document, mwr::PathName("H0000", "CARD_1", ""), mwr::TypeSystem::RAM, true);
        benchmark::DoNotOptimize(system.routes.size());
    }
}
BENCHMARK(BM_FillLargeBench)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
