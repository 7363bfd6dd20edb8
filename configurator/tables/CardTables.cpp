// The order in which a card's configuration table is generated.
#include "model/Describe.h"
#include "model/InContext.h"
#include "tables/CardTableBuilder.h"

namespace mwr {

namespace {
const char* const CARRIES = ", which carries ";
const char* const ROUTES = " routes";

ErrorContext withRouteCount(ErrorContext port, size_t routes) {
    port.element += CARRIES + std::to_string(routes) + ROUTES;
    return port;
}
} // namespace

void Card::generateConfTable(uint16_t eqpPhyNum) {
    if (tableFailure)
        std::rethrow_exception(tableFailure);
    if (!isBenchCard()) {
        tableGenerated = true;
        return;
    }
    // A failed generation leaves no half-filled table behind.
    try {
        inContext([&] { return describe(*this); }, [&] { CardTableBuilder(*this, eqpPhyNum).build(); });
    } catch (...) {
        confTable = ConfTable();
        tableFailure = std::current_exception();
        throw;
    }
    tableGenerated = true;
}

CardTableBuilder::CardTableBuilder(Card& card, uint16_t eqpPhyNum)
    : card_(card), table_(card.confTable), eqpPhyNum_(eqpPhyNum) {}

void CardTableBuilder::build() {
    addBaseStationWords();
    for (auto& port : card_.ports) {
        inContext([&] { return describe(*port); }, [&] { addPortWords(*port); });
        // A port's route tables have room for so many routes: say how many it was given.
        inContext([&] { return withRouteCount(describe(*port), port->routePorts.size()); },
                  [&] { addRouteTables(*port); });
    }
}

ConfTable::Words& CardTableBuilder::comset(const Port& port) {
    return table_.comsets[static_cast<uint8_t>(port.phyNum)];
}

} // namespace mwr
