// How a frame crosses the bench: from the PCI port of the host card it was written on, each
// card looks up the entry of the port it came in by for the frame's route (its loaded mapping
// and destination words), leaves by the output ports the entry names, and each output's cable
// leads to the next card and its input port. A host card hands the frame to its host when an
// entry names its PCI port, or keeps it in the route's storage on the card when the entry names
// no port (the route of a cyclic application of the host). No I/O: the bench's cards, their tables and a
// route in; the cards whose host gets the frame and the drops out.
#ifndef KORVAN_PLATFORM_BENCHFORWARDING_H
#define KORVAN_PLATFORM_BENCHFORWARDING_H

#include "cardmodel/CardTables.h"
#include "vcard/BenchTopology.h"

#include <cstdint>
#include <functional>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvan::vcard {

enum class DropReason { NotLoaded, NoEntry, NoOutput, NoCable };

// The reason as the state file names it.
const char *dropReasonText(DropReason reason);

struct Drop {
    size_t card = 0;
    std::string port; // the port's name, or its physical number when the card has no such port
    DropReason reason = DropReason::NotLoaded;
};

struct Journey {
    size_t origin = 0;              // the host card the frame was written on
    bool own = false;               // an entry handed the frame back to its sender's own PCI port
    std::vector<size_t> deliveries; // other cards whose host gets the frame, each once
    std::vector<size_t> takers;     // load frames: the cards that take the frame, in the order reached
    std::vector<Drop> drops;
    // Every port the frame ended at: a processor port that took it (a host card keeping it in
    // its storage: its PCI port), a port leading out of the bench to an Extern card.
    std::vector<PortPlace> ends;
};

// What became of the frames that reached one bench card.
struct CardTraffic {
    uint64_t delivered = 0;                                         // frames queued to the card's host
    uint64_t own = 0;                                               // its host's own frames come back
    std::map<std::string, std::map<std::string, uint64_t>> dropped; // port -> reason -> count
};

// Adds a journey's deliveries and drops to the counts of its cards (one per bench card).
void countJourney(const Journey &journey, std::vector<CardTraffic> &traffic);

// `tablesOf[card]`: the tables a bench card forwards by, nullptr while it holds no words.
// A frame never reaches one card's host twice and never crosses one port twice.
Journey forwardFrame(const BenchTopology &topology, const std::vector<const cardmodel::CardTable *> &tablesOf,
                     uint32_t route, size_t hostCard);

// The same from any port of the bench: the frame arrives at `entry` as if it came in by it.
Journey forwardFrameFrom(const BenchTopology &topology,
                         const std::vector<const cardmodel::CardTable *> &tablesOf, uint32_t route,
                         PortPlace entry);

// A load-protocol frame of route `route` written on host card `hostCard`: it travels like
// traffic, but a card that holds no words yet takes it (a fresh card accepts its configuration
// from the link it comes by), as does a card whose entry ends the route there ("card keeps"),
// or a card being loaded under that route (`loadingRoute(card, route)`) whose port has no
// entry for it yet. No host gets it.
using LoadingRoute = std::function<bool(size_t card, uint32_t route)>;
Journey forwardLoadFrame(const BenchTopology &topology,
                         const std::vector<const cardmodel::CardTable *> &tablesOf, uint32_t route,
                         size_t hostCard, const LoadingRoute &loadingRoute = {});

} // namespace korvan::vcard

#endif
