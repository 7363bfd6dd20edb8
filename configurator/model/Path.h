#pragma once
// Paths of a route through the cards of the bench.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace mwr {

class Card;
class Port;
class Route;

// One crossing of a card: the frame enters by `in` and leaves by `out`. A missing `out`
// ends the route on that card; a missing `in` means the card itself emits the route.
struct Hop {
    Port* in = nullptr;
    Port* out = nullptr;
};

using Path = std::vector<Hop>;
using PathList = std::vector<Path>;

// One path as propagation recorded it in the ports, kept so that every port record can be
// traced back to the way the route takes. `emitter` is the card that emits a status report
// (the card of the first hop, whose input port is missing); null otherwise.
struct RecordedPath {
    const Route* route = nullptr;
    const Card* emitter = nullptr;
    Path path;
};

// The number of hops of the shortest paths of a list that holds at least one path: routes
// that need one way through the bench take a path of that length.
inline std::size_t fewestHops(const PathList& paths) {
    std::size_t fewest = paths.front().size();
    for (const Path& path : paths)
        fewest = std::min(fewest, path.size());
    return fewest;
}

} // namespace mwr
