/*
 * Checks a route's memory-map responses by walking them out of every bench card. For each card,
 * responseSources picks the servitude port and, with it, the NIOS port, and each becomes the start
 * of a memory-map-response WalkPlan aimed at the route's receivers. A card with no servitude port
 * is passed to loseAll with kNoServitudePort instead. One WalkPlan is reused for every walk, and
 * only its start changes per port.
 */
#include "KindChecks.h"

namespace korvan::verify {
namespace {

constexpr const char* kNoServitudePort = "the card has no servitude port";
constexpr unsigned kServitudePhyNum = 4;

// The ports a card sends its memory-map responses from: its servitude port (the first port
// of type SERVITUDE or numbered 4), then its internal NIOS port when it has one.
std::vector<const BenchPort*> responseSources(const Bench& bench, const BenchCard& card) {
    const BenchPort* servitude = nullptr;
    const BenchPort* nios = nullptr;
    // When several ports match, the lowest physical number wins: e.g. SERVITUDE at 6 and an
    // untyped port numbered 4 give port 4. Only the first NIOS port is kept.
    for (std::size_t index : card.ports) {
        const BenchPort& port = bench.ports[index];
        if ((port.type == "SERVITUDE" || port.phyNum == kServitudePhyNum) &&
            (!servitude || port.phyNum < servitude->phyNum))
            servitude = &port;
        if (port.type == "NIOS" && !nios)
            nios = &port;
    }
    std::vector<const BenchPort*> sources;
    if (servitude)
        sources.push_back(servitude);
    // A NIOS port alone yields no sources, so such a card falls into the no-servitude case.
    if (servitude && nios)
        sources.push_back(nios);
    return sources;
}

} // namespace

RouteVerdict checkMemoryMapResponses(const CheckInput& input, const MapRoute& route, RouteVerdict verdict) {
    WalkPlan plan;
    plan.memoryMapResponse = true;
    plan.receivers.insert(route.receivers.begin(), route.receivers.end());
    for (const BenchCard* card : benchCards(input)) {
        const std::string from = cardLabel(input, *card);
        const auto sources = responseSources(input.bench, *card);
        if (sources.empty())
            loseAll(verdict, route, kNoServitudePort, from);
        for (const BenchPort* source : sources) {
            plan.start = source;
            recordWalk(verdict, walkRoute(input, plan), route.receivers, from + " " + source->bareName);
        }
    }
    return verdict;
}

} // namespace korvan::verify
