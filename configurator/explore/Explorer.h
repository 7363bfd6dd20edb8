#pragma once
// --explore DIR: the route map (routes.json), the picture of the bench (bench.svg) and the
// bench explorer page (bench.html) of a regular run. All three are rendered in memory from
// the run's result and written with the run's other outputs, or not at all.
#include "driver/RunModes.h"

#include <string>

namespace mwr {

extern const char* const ROUTE_MAP_FILE;
extern const char* const BENCH_PICTURE_FILE;
extern const char* const BENCH_PAGE_FILE;

struct ExplorerFiles {
    std::string routeMap;
    std::string picture;
    std::string page;
};

// The three files of a run's result.
ExplorerFiles renderExplorer(const RegularRunResult& result);

class Explorer : public RunOutput {
public:
    explicit Explorer(std::string directory) : directory_(std::move(directory)) {}
    // The directory, created when missing, and its three files join the run's outputs.
    void render(const RegularRunResult& result, OutputSet& outputs) override;
    // Prints the page's path.
    void report(std::ostream& out) const override;

private:
    std::string directory_;
};

} // namespace mwr
