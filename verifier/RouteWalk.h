// Follows the frames of one route through the card tables: from the transmitter's card,
// each port's entry for the route gives the ports the frames leave by, each cable the next
// card and its input port, and a processor port (PCI or ARM) hands them to the host.
#pragma once

#include "CheckInput.h"
#include "Verdict.h"

#include <set>

namespace korvan::verify {

struct WalkResult {
    std::set<std::string> reached; // receivers the frames were handed to
    std::vector<Leak> leaks;
    std::vector<std::string> loops;
    std::string startProblem; // why no frame could be followed at all, or empty
};

// `receivers` are full port names (card-level receivers already resolved to the card's
// processor port). `cyclicCards` are the cards where a cyclic application reads the route:
// there the route is delivered by its entry and storage word, without an output bit.
WalkResult walkRoute(const CheckInput& input, const MapRoute& route, const std::set<std::string>& receivers,
                     const std::set<std::string>& cyclicCards);

} // namespace korvan::verify
