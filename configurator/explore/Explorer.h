#pragma once
// --explore DIR: the route map (routes.json), the picture of the bench (bench.svg) and the
// bench explorer page (bench.html) of a regular run. All three are rendered in memory from
// the run's result and written only once every other output of the run was written.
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
    void render(const RegularRunResult& result) override;
    // Creates the directory when missing, writes the files and prints the page's path.
    void write(std::ostream& out) override;

private:
    std::string directory_;
    ExplorerFiles files_;
};

} // namespace mwr
