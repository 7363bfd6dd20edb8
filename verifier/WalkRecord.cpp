/*
 * Turns the results of route walks into a RouteVerdict. recordWalk can be called once per walk on
 * the same verdict. Reached receivers, leaks (compared by port) and loops are added only once.
 * Lost and twice entries are appended on every call, each tagged with the card the frames come
 * from.
 */
#include "HexText.h"
#include "KindChecks.h"

#include <algorithm>

namespace korvan::verify {

// Gives the card name followed by its map identifier in hex, such as "RACK1.LS_1 0x503", or only
// the name when the map has no identifier for it.
std::string cardLabel(const CheckInput& input, const BenchCard& card) {
    const auto id = input.map.cardIds.find(card.name);
    return card.name + (id == input.map.cardIds.end() ? "" : " " + hexText(id->second));
}

// Keeps the map's card order, skipping map cards that are not bench cards or that the bench does
// not contain.
std::vector<const BenchCard*> benchCards(const CheckInput& input) {
    std::vector<const BenchCard*> cards;
    for (const MapCard& mapCard : input.map.cards)
        if (const BenchCard* card = mapCard.isBenchCard() ? input.bench.findCard(mapCard.name) : nullptr)
            cards.push_back(card);
    return cards;
}

// Marks every receiver of the route as lost with the same reason, for cases where no walk took
// place.
void loseAll(RouteVerdict& verdict, const MapRoute& route, const std::string& reason,
             const std::string& from) {
    for (const std::string& receiver : route.receivers)
        verdict.lost.push_back({receiver, reason, from});
}

void recordWalk(RouteVerdict& verdict, const WalkResult& walk, const std::vector<std::string>& receivers,
                const std::string& from) {
    for (const std::string& receiver : receivers) {
        if (!walk.reached.count(receiver)) {
            verdict.lost.push_back({receiver, stopReason(walk), from});
            continue;
        }
        if (std::find(verdict.reached.begin(), verdict.reached.end(), receiver) == verdict.reached.end())
            verdict.reached.push_back(receiver);
        // A delivery count above one, for example 2, adds a twice entry such as "X from RACK1.LS_1
        // 0x503".
        const auto copies = walk.deliveries.find(receiver);
        if (copies != walk.deliveries.end() && copies->second > 1)
            verdict.twice.push_back(from.empty() ? receiver : receiver + " from " + from);
    }
    for (const Leak& leak : walk.leaks) {
        // Leaks are matched by port only, so the first reason recorded for a port is the one that
        // stays.
        const bool known = std::any_of(verdict.leaks.begin(), verdict.leaks.end(),
                                       [&](const Leak& seen) { return seen.port == leak.port; });
        if (!known)
            verdict.leaks.push_back(leak);
    }
    for (const std::string& loop : walk.loops)
        if (std::find(verdict.loops.begin(), verdict.loops.end(), loop) == verdict.loops.end())
            verdict.loops.push_back(loop);
}

} // namespace korvan::verify
