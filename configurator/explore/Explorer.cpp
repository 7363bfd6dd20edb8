/*
 * Builds the explorer's three texts from a regular run and hands them to the run's outputs.
 * renderExplorer works on the result's first system: it computes its timing and KTB line ranges,
 * renders the route map JSON and the bench SVG, and embeds both in the page. render then registers
 * the directory and the three files, all under the same owner.
 */
#include "explore/Explorer.h"

#include "explore/BenchGraph.h"
#include "explore/BenchPage.h"
#include "explore/KtbLineMap.h"
#include "explore/RouteMap.h"
#include "model/FileHelpers.h"
#include "model/OutputSet.h"
#include "timing/BenchTiming.h"

#include <ostream>

namespace mwr {

const char* const ROUTE_MAP_FILE = "routes.json";
const char* const BENCH_PICTURE_FILE = "bench.svg";
const char* const BENCH_PAGE_FILE = "bench.html";

namespace {
const char* const EXPLORER_OWNER = "bench explorer";
const char* const EXPLORER_WRITTEN = "The bench explorer can be found here : ";
const char* const SVG_PROLOGUE = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
} // namespace

ExplorerFiles renderExplorer(const RegularRunResult& result) {
    // Only the first system is timed, mapped and drawn. The full list of systems goes to
    // mapKtbLines alone.
    const System& ram = *result.systems[0];
    const std::vector<KtbSectionRange> ktb = mapKtbLines(result.ktb, result.systems);
    // When no entry point was given, an empty text is passed on.
    const std::string entryPoint = result.settings.entryPointGiven ? result.settings.entryPoint : "";
    ExplorerFiles files;
    const BenchTiming timing = analyseBenchTiming(ram, result.settings.timingLatencyUs);
    files.routeMap =
        renderRouteMap({result.settings.inputPath, entryPoint, ram, result.warnings, ktb, timing});
    const std::string svg = renderBenchSvg(ram);
    // Only the standalone bench.svg gets the XML prologue; the page below embeds the bare svg
    // element.
    files.picture = SVG_PROLOGUE + svg;
    files.page = renderBenchPage(result.settings.inputPath, svg, files.routeMap);
    return files;
}

void Explorer::render(const RegularRunResult& result, OutputSet& outputs) {
    ExplorerFiles files = renderExplorer(result);
    outputs.addDirectory(directory_, EXPLORER_OWNER);
    const std::string folder = addSlashAtTheEnd(directory_);
    // The texts are moved into the output set, so files is not read after these calls.
    outputs.addFile(folder + ROUTE_MAP_FILE, std::move(files.routeMap), EXPLORER_OWNER);
    outputs.addFile(folder + BENCH_PICTURE_FILE, std::move(files.picture), EXPLORER_OWNER);
    outputs.addFile(folder + BENCH_PAGE_FILE, std::move(files.page), EXPLORER_OWNER);
}

void Explorer::report(std::ostream& out) const {
    out << EXPLORER_WRITTEN << addSlashAtTheEnd(directory_) << BENCH_PAGE_FILE << '\n';
}

} // namespace mwr
