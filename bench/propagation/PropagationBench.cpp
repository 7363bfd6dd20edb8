// The configuration pipeline on generated benches: each document is loaded once, then read
// into a fresh System and configured from the entry point H0000.CARD_1 at every iteration.
// Figures: time per configuration, routes, route records on all ports.
#include "model/PathName.h"
#include "model/System.h"
#include "xml/SystemReader.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every document is configured from this one entry point; it is not a per-document setting.
const char* const ENTRY_POINT = "H0000.CARD_1";

// Sums route records over every port of every card of every equipment. A system with no equipments
// gives 0.
size_t countRecords(const mwr::System& system) {
    size_t records = 0;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            for (const auto& port : card->ports)
                records += port->routePorts.size();
    return records;
}

void configureBench(benchmark::State& state, const tinyxml2::XMLDocument* document) {
    size_t routes = 0, records = 0;
    for (auto _ : state) {
        // A fresh System on each iteration, so every fill starts from empty.
        mwr::System system;
        mwr::fill_system(system, *document, mwr::PathName(std::string(ENTRY_POINT)), mwr::TypeSystem::RAM,
                         true);
        routes = system.routes.size();
        // Counting records is paused, so the figure covers fill_system and routes.size() only.
        state.PauseTiming();
        records = countRecords(system);
        state.ResumeTiming();
    }
    // Both counters keep the values from the last iteration.
    state.counters["routes"] = static_cast<double>(routes);
    state.counters["records"] = static_cast<double>(records);
}

// Strips the directory and everything from ".xml" onwards: "benches/star.xml" gives "star". With
// no slash the whole name is kept, and with no ".xml" substr(0, npos) keeps all of it.
std::string labelOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.substr(0, name.find(".xml"));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> documents;
    // BENCH_DOCUMENTS is a comma-separated list of paths. Empty entries, from doubled or trailing
    // commas, are skipped.
    std::istringstream list(BENCH_DOCUMENTS);
    std::string path;
    while (std::getline(list, path, ',')) {
        if (path.empty())
            continue;
        auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
        // An unreadable document is reported and left out, and the other documents still run.
        if (document->LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
            std::cerr << "cannot load " << path << "\n";
            continue;
        }
        // The document is registered by raw pointer and then moved into `documents`. Moving a
        // unique_ptr keeps the address, so the pointer stays valid until main returns.
        benchmark::RegisterBenchmark(labelOf(path).c_str(), configureBench, document.get())
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
        documents.push_back(std::move(document));
    }
    // Initialize comes after registration, so command-line filters also apply to the benches
    // registered above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
