#pragma once
// The route map (routes.json): every card, link, route, recorded path and application of the
// RAM configuration, the run's warnings, and the line ranges of the configuration file, so
// that any word of the file traces back to its card and port; the lines of the bench
// document are those the model keeps. docs/route-map.md describes it.
#include "explore/KtbLineMap.h"

#include <string>
#include <vector>

namespace mwr {

class System;
struct BenchTiming;

struct RouteMapInput {
    std::string bench;      // the bench document as given
    std::string entryPoint; // "EQUIPMENT.CARD", or empty
    const System& system;
    const std::vector<std::string>& warnings;
    const std::vector<KtbSectionRange>& ktb;
    const BenchTiming& timing; // loads and delay bounds of the same System
};

// The route map's format version.
constexpr int ROUTE_MAP_FORMAT = 1;

// "0x" and lower-case hexadecimal digits, at least 3 ("0x503", "0x1001").
std::string idText(unsigned id);

std::string renderRouteMap(const RouteMapInput& input);

} // namespace mwr
