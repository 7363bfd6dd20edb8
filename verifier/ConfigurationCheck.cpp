/*
 * Checks configuration routes: one table walk from the transmitter, then, per receiver, the
 * route's identifier against the card it configures and the load order of the cards the walk
 * crossed. A receiver naming a port is walked as a receiver port and expects the card's identifier
 * plus kNiosOffset; one naming a card is passed as a keeping card and expects the card's own
 * identifier. Targets are kept in receiver order so they line up with route.receivers by index.
 */
#include "HexText.h"
#include "KindChecks.h"

namespace korvan::verify {
namespace {

constexpr const char* kWrongId = "the route's identifier is not the one of the card it configures";
constexpr std::uint16_t kNiosOffset = 1;

// The card a receiver of a configuration route lies on, and the identifier its route must
// carry: the card's own, or the card's + 1 for its internal NIOS port.
struct Target {
    const BenchCard* card = nullptr;
    std::uint32_t routeId = 0;
};

Target targetOf(const CheckInput& input, const std::string& receiver) {
    Target target;
    const BenchPort* port = input.bench.findPort(receiver);
    // Ports are looked up before cards; a name that is neither leaves the card null, and the
    // receiver is skipped below.
    target.card = port ? &input.bench.cardOf(*port) : input.bench.findCard(receiver);
    if (!target.card)
        return target;
    const auto id = input.map.cardIds.find(target.card->name);
    const std::uint32_t cardId = id == input.map.cardIds.end() ? 0 : id->second;
    // A card missing from the identifiers counts as 0; card 0x503 reached through a port expects
    // route 0x504.
    target.routeId = port ? cardId + kNiosOffset : cardId;
    return target;
}

void checkLoadOrder(const CheckInput& input, const WalkResult& walk, const BenchCard& target,
                    const BenchCard* entry, RouteVerdict& verdict) {
    const auto targetId = input.map.cardIds.find(target.name);
    if (targetId == input.map.cardIds.end())
        return;
    for (std::size_t index : walk.carryingCards) {
        const BenchCard& crossed = input.bench.cards[index];
        const auto crossedId = input.map.cardIds.find(crossed.name);
        // The target, the entry card and crossed cards without an identifier are exempt.
        if (&crossed == &target || &crossed == entry || crossedId == input.map.cardIds.end())
            continue;
        // Each crossed card with a higher identifier than the target adds one load-order finding.
        if (crossedId->second > targetId->second)
            verdict.loadOrder.push_back({cardLabel(input, target), cardLabel(input, crossed)});
    }
}

} // namespace

RouteVerdict checkConfigurationRoute(const CheckInput& input, const MapRoute& route, RouteVerdict verdict) {
    WalkPlan plan;
    plan.routeId = route.id;
    plan.transmitter = route.transmitter;
    std::vector<Target> targets;
    for (const std::string& receiver : route.receivers) {
        targets.push_back(targetOf(input, receiver));
        if (input.bench.findPort(receiver))
            plan.receivers.insert(receiver);
        else
            plan.keepingCards.insert(receiver);
    }
    const WalkResult walk = walkRoute(input, plan);
    recordWalk(verdict, walk, route.receivers, "");
    const BenchCard* entry = input.bench.findCard(route.transmitter);
    for (std::size_t at = 0; at < targets.size(); ++at) {
        if (!targets[at].card)
            continue;
        if (targets[at].routeId != route.id)
            verdict.lost.push_back({route.receivers[at], kWrongId, ""});
        checkLoadOrder(input, walk, *targets[at].card, entry, verdict);
    }
    return verdict;
}

} // namespace korvan::verify
