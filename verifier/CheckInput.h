// Everything the checks read: the bench, the decoded tables of the configuration being
// checked, and the route map.
#pragma once

#include "BenchDocument.h"
#include "RouteMap.h"
#include "cardmodel/CardTables.h"

namespace korvan::verify {

struct CheckInput {
    const Bench& bench;
    const cardmodel::Configuration& tables;
    const RouteMap& map;

    // The decoded tables of a bench card, through the identifier the route map gives it.
    const cardmodel::CardTable* tablesOf(const BenchCard& card) const {
        const auto id = map.cardIds.find(card.name);
        return id == map.cardIds.end() ? nullptr : tables.card(id->second);
    }
    // The entries of a route on a port (none when the card or the port has no table).
    std::vector<const cardmodel::PortEntry*> entriesOf(const BenchPort& port, std::uint16_t routeId) const {
        const cardmodel::CardTable* table = tablesOf(bench.cardOf(port));
        const cardmodel::PortTable* comset = table ? table->port(port.phyNum) : nullptr;
        return comset ? comset->entriesFor(routeId) : std::vector<const cardmodel::PortEntry*>{};
    }
    // A port's name, or EQUIPMENT.CARD.#N when the bench has no port of that number.
    std::string portName(const BenchCard& card, unsigned phyNum) const {
        const BenchPort* port = bench.portByPhyNum(card, phyNum);
        return port ? port->name : card.name + ".#" + std::to_string(phyNum);
    }
};

} // namespace korvan::verify
