// BAG lines of an AFDX end system: for each BAG value, the routes the port sends with it.
#include "model/Exceptions.h"
#include "model/RouteKinds.h"
#include "tables/CardTableBuilder.h"
#include "tables/TableRules.h"

#include <algorithm>

namespace mwr {

namespace {

const char* const WRONG_BAG_LINE_MESSAGE = "Wrong route and port for bag lines";
// Each value gets its own addBagLinesFor call in this ascending order, so a port's lines come
// grouped by BAG from 1 to 128.
const uint8_t BAG_VALUES[] = {1, 2, 4, 8, 16, 32, 64, 128};
// Keeps the port-type value out of the top 16 bits, which hold the kind number from kindWord.
const uint64_t LOW_48_BITS = 0xFFFFFFFFFFFFULL;
const uint64_t BAG_LINE_END = 0x40000000;

// Each BAG has a pair of kinds: base for route words and base + 1 for port words. Bag 8, for
// example, gives 0x0026 and 0x0027. Any value not listed, 128 included, takes the last base.
uint16_t getBaseForBag(uint8_t bag) {
    switch (bag) {
    case 1:
        return 0x0020;
    case 2:
        return 0x0022;
    case 4:
        return 0x0024;
    case 8:
        return 0x0026;
    case 16:
        return 0x0028;
    case 32:
        return 0x002A;
    case 64:
        return 0x002C;
    default:
        return 0x002E;
    }
}

// Scans every route record of every port except `port` itself. It is true as soon as one of them
// lists this route with `port` among its output ports.
bool forwardedToPortByOtherPort(const Card& card, const Route& route, const Port& port) {
    for (const auto& other : card.ports) {
        if (other.get() == &port)
            continue;
        for (const auto& record : other->routePorts)
            if (record->route == &route && std::find(record->outputPorts.begin(), record->outputPorts.end(),
                                                     &port) != record->outputPorts.end())
                return true;
    }
    return false;
}

// The end system's AFDX routes that leave by `port` with this BAG, by BAG order then link.
std::vector<const Route*> getA664P7EndSystemTXRoutesForPortAndBag(const Card& card, const Port& port,
                                                                  uint8_t bag) {
    std::vector<const Route*> routes;
    for (const Route* route : card.endSystemRoutes)
        if (route->type == RouteType::A664P7 && route->bag == bag &&
            forwardedToPortByOtherPort(card, *route, port))
            routes.push_back(route);
    // stable_sort keeps the endSystemRoutes order for routes equal on both keys.
    std::stable_sort(routes.begin(), routes.end(), [](const Route* a, const Route* b) {
        if (a->bagOrder != b->bagOrder)
            return a->bagOrder < b->bagOrder;
        return a->getDicoId() < b->getDicoId();
    });
    return routes;
}

} // namespace

void CardTableBuilder::addBagLines(Port& port) {
    // Cards that are not A664P7 end systems get no bag lines at all.
    if (!isA664P7EndSystem(card_))
        return;
    for (uint8_t bag : BAG_VALUES)
        addBagLinesFor(port, bag, storageIndex_);
}

// Takes its own copy of the storage indexes: looking a route up must not add it to the card's.
void CardTableBuilder::addBagLinesFor(Port& port, uint8_t bag, StorageIndexMap storageIndex) {
    const uint16_t base = getBaseForBag(bag);
    // One vector per port phyNum, shared by all eight BAGs, so each call appends after the
    // previous BAG's lines.
    ConfTable::Words& lines = table_.bagLines[static_cast<uint8_t>(port.phyNum)];
    const std::vector<const Route*> routes = getA664P7EndSystemTXRoutesForPortAndBag(card_, port, bag);
    for (const Route* route : routes) {
        // A korvanId missing from the map reads as index 0, and operator[] adds it only to the
        // copy.
        lines.push_back(kindWord(base) + storageIndex[route->korvanId]);
        const PortRecord found = getRoutePortByPortOut(card_, *route, port);
        // A route chosen above that has no record leaving by `port` aborts the whole generation.
        if (!found.record)
            throw mwr_generate_exception(WRONG_BAG_LINE_MESSAGE);
        lines.push_back(kindWord(base + 1) + (makePortType(0, *found.record, *found.port) & LOW_48_BITS));
    }
    // A BAG without routes gets no closing pair.
    if (routes.empty())
        return;
    // The closing pair is a route-kind word holding BAG_LINE_END followed by a bare port-kind
    // word. Two routes at bag 1 thus give six words: two pairs with kinds 0x0020 and 0x0021, then
    // the closing pair.
    lines.push_back(kindWord(base) + BAG_LINE_END);
    lines.push_back(kindWord(base + 1));
}

} // namespace mwr
