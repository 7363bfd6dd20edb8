// The order in which a card's configuration table is generated.
#include "tables/CardTableBuilder.h"

namespace mwr {

void Card::generateConfTable(uint16_t eqpPhyNum)
{
    if (!isBenchCard()) {
        tableGenerated = true;
        return;
    }
    // A failed generation leaves no half-filled table behind.
    try {
        CardTableBuilder(*this, eqpPhyNum).build();
    } catch (...) {
        confTable = ConfTable();
        throw;
    }
    tableGenerated = true;
}

CardTableBuilder::CardTableBuilder(Card& card, uint16_t eqpPhyNum)
    : card_(card), table_(card.confTable), eqpPhyNum_(eqpPhyNum)
{
}

void CardTableBuilder::build()
{
    addBaseStationWords();
    for (auto& port : card_.ports) {
        addPortWords(*port);
        addRouteTables(*port);
    }
}

ConfTable::Words& CardTableBuilder::comset(const Port& port)
{
    return table_.comsets[static_cast<uint8_t>(port.phyNum)];
}

} // namespace mwr
