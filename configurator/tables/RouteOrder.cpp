// The orders in which a port's route records enter its route tables.
#include "model/Exceptions.h"
#include "model/Port.h"
#include "model/Route.h"
#include "model/RouteKinds.h"
#include "tables/TableRules.h"

#include <algorithm>
#include <map>

namespace mwr {

namespace {

const char* const DICHO_COLLISION_MESSAGE =
    "Error: Current route can't be add because its dicotomic id is the same than another "
    "route on the same port";

// Type, then dictionary key, then identifier: the order the card's route tables need.
bool routePortsLess(const Port::RoutePorts* a, const Port::RoutePorts* b) {
    const Route& ra = *a->route;
    const Route& rb = *b->route;
    if (ra.type != rb.type)
        return ra.type < rb.type;
    if (ra.getDicoId() != rb.getDicoId())
        return ra.getDicoId() < rb.getDicoId();
    return ra.korvanId < rb.korvanId;
}

// Two Ethernet routes under one key are one flow when one of them is the generated ARP
// return route or when each is equivalent to the other: the port keeps the first.
bool isSameEthernetFlow(const Route& added, const Route& kept) {
    const EthMotherRoute* a = asEthRoute(added);
    const EthMotherRoute* b = asEthRoute(kept);
    if (!a || !b)
        return false;
    return a->isArpReturnRoute || b->isArpReturnRoute || (a->isEquivalent(*b) && b->isEquivalent(*a));
}

} // namespace

std::vector<Port::RoutePorts*> Port::getRoutePortsSorted() const {
    std::vector<RoutePorts*> byId = getRoutePortsSortedByKorvanId();
    // These ports look routes up by identifier, so keys may repeat there.
    if (is10G(*this) || isBackbone || isOneOf(type, {e_port_type::PCI, e_port_type::ARM}))
        return byId;
    std::vector<RoutePorts*> kept;
    // The kept record of each dictionary key; memory-map responses share no key.
    std::map<uint32_t, const RoutePorts*> byKey;
    for (RoutePorts* record : byId) {
        const Route& route = *record->route;
        if (route.isMmResponseRoute) {
            kept.push_back(record);
            continue;
        }
        const auto inserted = byKey.emplace(route.getDicoId(), record);
        if (inserted.second)
            kept.push_back(record);
        else if (!isSameEthernetFlow(route, *inserted.first->second->route))
            throw mwr_text_exception(DICHO_COLLISION_MESSAGE);
    }
    std::stable_sort(kept.begin(), kept.end(), routePortsLess);
    return kept;
}

} // namespace mwr
