/*
 * Answers which card a configuration route configures and whether its path crosses a bench card
 * with a higher identifier than that card. Card lookups here return null instead of throwing, so
 * routes naming unknown cards are skipped. loadOrderWarnings walks the recorded paths in recording
 * order, reads the cached SearchIndex to map each hop's port to its card, and stops at the first
 * later-loaded card per path. shortestPathInLoadOrder applies the same test to pick a path before
 * recording.
 */
#include "propagation/LoadOrder.h"

#include "model/Conversions.h"
#include "model/Describe.h"
#include "model/System.h"
#include "propagation/SearchIndex.h"

#include <algorithm>

namespace mwr {

namespace {
const char* const LOAD_ORDER_WARNING = "Warning : the configuration of the card ";
const char* const LOAD_ORDER_CROSSES = " crosses the card ";
const char* const LOAD_ORDER_END = ", which is loaded after it: the load stops there";

// Unknown equipment or card gives null, unlike cardNamed, so callers can skip the route instead of
// failing.
const Card* cardNamedOrNull(const System& system, const PathName& name) {
    const Equipment* owner = system.findEquipmentOrNull(name.equipment);
    return owner != nullptr ? owner->findCard(name.card) : nullptr;
}

// "EQUIPMENT.CARD (0x51B)"
std::string cardText(const System& system, const Card& card) {
    const Equipment* equipment = system.getEquipmentForCard(&card);
    return dottedName(PathName(equipment->name, card.name, "")) + " (" + hexUintToStrComment(card.korvanId) +
           ")";
}
} // namespace

const Card* configuredCard(const System& system, const Route& route) {
    // Only the first receiver counts; a route with no receivers gives null.
    return route.receivers.empty() ? nullptr : cardNamedOrNull(system, route.receivers.front());
}

const Card* firstCardLoadedLater(const Path& path, const Card& entry, const Card& target,
                                 const SearchIndex& index) {
    // An identifier of 0 means none is assigned yet, so no card can be judged later. With a target
    // of 5, a crossed bench card of 7 is returned and one of 3 is passed over.
    if (target.korvanId == 0)
        return nullptr;
    for (const Hop& hop : path) {
        // A hop that the card itself emits has no `in`, so its `out` names the crossed card
        // instead; both ports of a hop sit on the same card.
        const Card* crossed = index.cardOf(hop.in != nullptr ? hop.in : hop.out);
        if (crossed != nullptr && crossed != &entry && crossed != &target && crossed->isBenchCard() &&
            crossed->korvanId > target.korvanId)
            return crossed;
    }
    return nullptr;
}

const Path* shortestPathInLoadOrder(const PathList& paths, const Card& entry, const Card& target,
                                    const SearchIndex& index) {
    const Path* shortest = nullptr;
    for (const Path& path : paths)
        if ((shortest == nullptr || path.size() < shortest->size()) &&
            firstCardLoadedLater(path, entry, target, index) == nullptr)
            shortest = &path;
    return shortest;
}

std::vector<LoadOrderWarning> loadOrderWarnings(System& system) {
    const SearchIndex& index = system.searchIndex();
    std::vector<LoadOrderWarning> warnings;
    std::vector<const Card*> warned;
    for (const RecordedPath& recorded : system.recordedPaths) {
        const Route& route = *recorded.route;
        // Only configuration routes are checked; memory-map responses travel back to the entry
        // point and are left out.
        if (!route.isConfigRoute || route.isMmResponseRoute)
            continue;
        const Card* entry = cardNamedOrNull(system, route.transmitter);
        const Card* target = configuredCard(system, route);
        if (entry == nullptr || target == nullptr ||
            std::find(warned.begin(), warned.end(), target) != warned.end())
            continue;
        const Card* later = firstCardLoadedLater(recorded.path, *entry, *target, index);
        if (later == nullptr)
            continue;
        warned.push_back(target);
        warnings.push_back({LOAD_ORDER_WARNING + cardText(system, *target) + LOAD_ORDER_CROSSES +
                                cardText(system, *later) + LOAD_ORDER_END,
                            describe(*target)});
    }
    return warnings;
}

} // namespace mwr
