// Each kind of route the configurator adds for the bench's own operation, checked by what
// "delivered" means for it (docs/verifier.md, "What the checker models").
#pragma once

#include "CheckInput.h"
#include "RouteWalk.h"
#include "Verdict.h"

namespace korvan::verify {

// A configuration route: from the entry card's processor port, kept (destination
// 0xFFFFFFFE) by the card it configures and forwarded nowhere beyond; the route of a card's
// internal NIOS port (the card's identifier + 1) ends on output bit 5 of that card. A path
// through a card loaded later (a higher identifier) is a `load order` fault.
RouteVerdict checkConfigurationRoute(const CheckInput& input, const MapRoute& route, RouteVerdict verdict);

// The memory-map response route: every bench card's responses, from its servitude port
// and its NIOS port, reach the route's receivers by the destination words at index 0x2F.
RouteVerdict checkMemoryMapResponses(const CheckInput& input, const MapRoute& route, RouteVerdict verdict);

// The status report route 0x401: every bench card's report, sent out by the ports of its
// card-level base-station template, reaches the monitor port through the 0x4025/0x6025
// entries of the cards it crosses.
RouteVerdict checkStatusReports(const CheckInput& input, const MapRoute& route, RouteVerdict verdict);

// The TSN clock routes of a grand master (0x4023/0x4024 entries): they reach every card
// they serve, delivered by a cable that brings them into that card.
RouteVerdict checkTsnClockRoute(const CheckInput& input, const MapRoute& route, RouteVerdict verdict);

// Boundary-clock chains: from each slave port (port header PTP state 2) the cable leads to
// a master port (state 1) of a card that is a grand master (card header) or synchronises
// itself through a slave port of its own, and so on to a grand master. One verdict per
// slave port.
std::vector<RouteVerdict> checkPtpChains(const CheckInput& input);

// Shared by the checks: the bench cards (the route map's, in its order) that send their
// own memory-map responses and status reports.
std::vector<const BenchCard*> benchCards(const CheckInput& input);
// Every receiver of the route lost for the frames of one card, for one reason.
void loseAll(RouteVerdict& verdict, const MapRoute& route, const std::string& reason,
             const std::string& from);
// A card as the reports name it ("RACK1.LS_1 0x503").
std::string cardLabel(const CheckInput& input, const BenchCard& card);
// Adds one walk's outcome to a verdict: reached or lost receivers (lost ones named `from`
// the source when a route has one walk per card), leaks, loops and receivers reached twice.
void recordWalk(RouteVerdict& verdict, const WalkResult& walk, const std::vector<std::string>& receivers,
                const std::string& from);

} // namespace korvan::verify
