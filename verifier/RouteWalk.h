// Follows the frames of one route through the card tables: from where they start, each
// port's entry for the route gives the ports the frames leave by, each cable the next card
// and its input port, and a processor port (PCI or ARM) hands them to the host.
#pragma once

#include "CheckInput.h"
#include "Verdict.h"

#include <map>
#include <set>

namespace korvan::verify {

// How the frames of one walk are told apart on a port, where they start and what delivers
// them.
struct WalkPlan {
    std::uint16_t routeId = 0;
    // Memory-map responses carry no mapping word: the destination word at index 0x2F (index
    // 0 on a servitude port) of each port gives where the responses leave by.
    bool memoryMapResponse = false;
    // A664P7 routes of a host's AFDX end system (listed in a PCI port's AFDX port tables):
    // a PCI port whose output table (0x7000+n) lists the route sends it out by the card's
    // A664P7 ports, which its destination words leave out; a PCI port hands it to the host
    // only when its input table (0x8000+n) lists it.
    bool pciAfdx = false;
    // The frames start at the route's transmitter (a port or a card, by name): an outside
    // port of a card or a card-level transmitter is emitted by the card's processor port, a
    // port of an external card enters the bench where its cable leads...
    std::string transmitter;
    // ...or, with no transmitter, on this port, whose entries give their first output ports...
    const BenchPort* start = nullptr;
    // ...or, with neither, the card `emitter` sends them out by the bits `emitMask`.
    const BenchCard* emitter = nullptr;
    std::uint32_t emitMask = 0;
    std::set<std::string> receivers;    // port names: an output bit or a cable to one delivers
    std::set<std::string> keepingCards; // cards that deliver by keeping the frame (0xFFFFFFFE)
    std::set<std::string> cyclicCards;  // cards whose cyclic readers take the route from memory
    std::set<std::string> cableCards;   // cards reached when a cable brings the frames into them
};

struct WalkResult {
    std::set<std::string> reached;         // receivers the frames were handed to
    std::map<std::string, int> deliveries; // receiver -> copies handed to it
    std::set<std::size_t> carryingCards;   // cards (bench indexes) whose tables bring frames to a receiver
    std::vector<Leak> leaks;
    std::vector<std::string> loops;
    std::vector<std::string> stops; // "PORT: why" for each input port where the frames go no further
    std::string startProblem;       // why no frame could be followed at all, or empty
};

WalkResult walkRoute(const CheckInput& input, const WalkPlan& plan);

// Why a receiver was not reached, from where the frames stopped: for routes whose lost
// receivers are not diagnosed along the route map's paths.
std::string stopReason(const WalkResult& walk);

} // namespace korvan::verify
