#pragma once
// A bench read as the regular run reads it, with its three configurations, its
// configuration file text and the explorer's files rendered from them.
#include "support/TextLines.h"
#include "driver/CommandLine.h"
#include "explore/Explorer.h"
#include "model/System.h"

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace explore_test {

struct ExploredBench {
    mwr::DriverSettings settings;
    tinyxml2::XMLDocument document{true, tinyxml2::PRESERVE_WHITESPACE};
    std::array<std::unique_ptr<mwr::System>, 3> systems;
    std::string ktb;
    std::vector<std::string> warnings;
    mwr::ExplorerFiles files;
    nlohmann::json map;

    const mwr::System& ram() const { return *systems[0]; }
};

struct BenchCase {
    std::string name;
    std::string input; // from the source folder
    std::string entry; // "EQUIPMENT.CARD", or empty
};

// Parameterised tests show the bench's name, not the case's bytes: the discovered test names
// then stay the same from one build to the next.
inline void PrintTo(const BenchCase& bench, std::ostream* out) { *out << bench.name; }

// The example bench and the golden benches of the code generation tests.
std::vector<BenchCase> benchCases();

std::unique_ptr<ExploredBench> explore(const BenchCase& bench);

using mwr_test::splitLines;
// Line `number` (from 1, as the route map counts) of split lines; a number outside throws.
const std::string& lineAt(const std::vector<std::string>& lines, int number);

} // namespace explore_test
