#pragma once
// Paths of a route through the cards of the bench.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace mwr {

class Port;

// One crossing of a card: the frame enters by `in` and leaves by `out`. A missing `out`
// ends the route on that card; a missing `in` means the card itself emits the route.
struct Hop {
    Port* in = nullptr;
    Port* out = nullptr;
};

using Path = std::vector<Hop>;
using PathList = std::vector<Path>;

// The number of hops of the shortest paths of a list that holds at least one path: routes
// that need one way through the bench take a path of that length.
inline std::size_t fewestHops(const PathList& paths) {
    std::size_t fewest = paths.front().size();
    for (const Path& path : paths)
        fewest = std::min(fewest, path.size());
    return fewest;
}

} // namespace mwr
