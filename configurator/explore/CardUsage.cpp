/*
 * Measures how full a card's tables are. A port's route-table limit follows from its type and, for
 * ARINC825, from its cyclic mode. Base-station storage in use is counted from the card's generated
 * configuration words.
 */
#include "explore/CardUsage.h"

#include "model/Card.h"
#include "model/PortKinds.h"
#include "tables/TableRules.h"

namespace mwr {

namespace {

// An ARINC825 port in cyclic mode and an ARINC429 port (one label table) carry one route.
const size_t SINGLE_ROUTE = 1;

bool isCyclicArinc825(const Port& port) {
    // Only an Arinc825Port carries the cyclic flag; any other port reaching this point reads as
    // not cyclic.
    const auto* can = dynamic_cast<const Arinc825Port*>(&port);
    return can != nullptr && can->cyclicMode;
}

} // namespace

size_t portTableLimit(const Port& port) {
    switch (port.type) {
    case e_port_type::ARINC825:
        return isCyclicArinc825(port) ? SINGLE_ROUTE : LAST_ARINC825_INDEX + 1u;
    case e_port_type::ARINC429:
        return SINGLE_ROUTE;
    case e_port_type::ARM:
        return LAST_ROUTE_INDEX + 1u;
    default:
        // These types number their routes from FIRST_ROUTE_INDEX, so fewer entries fit than on an
        // ARM port, which counts from zero.
        return LAST_ROUTE_INDEX + 1u - FIRST_ROUTE_INDEX;
    }
}

size_t portRouteCount(const Port& port) { return port.routePorts.size(); }

size_t baseStationStorageLimit() { return LAST_STORAGE_INDEX + 1u - FIRST_STORAGE_INDEX; }

size_t baseStationStorageUsed(const Card& card) {
    size_t used = 0;
    for (uint64_t word : card.confTable.baseStation)
        if ((word >> 60) == STORAGE_WORD_NIBBLE)
            ++used;
    return used;
}

} // namespace mwr
