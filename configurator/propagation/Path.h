#pragma once
// Paths of a route through the cards of the bench.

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

} // namespace mwr
