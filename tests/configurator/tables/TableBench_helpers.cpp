/*
 * Backs the table bench: each bench owns one card of the given type and identifier, and routes
 * stay owned by the bench. Each record marks its output ports as used and then stores the route on
 * the port through the shared recordRoute helper. Generation fills card->confTable, and comset and
 * ofKinds only read that table afterwards, so they must follow generate.
 */
#include "TableBench.h"

#include "model/Exceptions.h"
#include "support/CardBench.h"

#include <algorithm>

namespace mwr {

std::string generationError(const std::string& detail) { return mwr_generate_exception(detail).toString(); }

TableBench::TableBench(const std::string& cardType, uint16_t korvanId)
    : card(std::make_unique<Card>("CARD_1", cardType, 1)) {
    card->korvanId = korvanId;
}

Route& TableBench::addConfigRoute(uint16_t korvanId) {
    Route& route = addRoute(korvanId);
    route.isConfigRoute = true;
    route.nbBuffers = 1;
    return route;
}

Port::RoutePorts& TableBench::record(Port& port, Route& route, std::initializer_list<Port*> outputs) {
    // Setting the flag before recording means generation already sees these ports as outputs.
    for (Port* out : outputs)
        out->isUsedAsOutput = true;
    return mwr_test::recordRoute(port, route, outputs);
}

ConfTable& TableBench::generate(uint16_t eqpPhyNum) {
    card->generateConfTable(eqpPhyNum);
    return card->confTable;
}

const std::vector<uint64_t>& TableBench::comset(uint16_t phyNum) {
    // phyNum is narrowed to uint8_t, so 257 would read the comset of 1.
    return card->confTable.comsets[static_cast<uint8_t>(phyNum)];
}

std::vector<uint64_t> TableBench::ofKinds(const std::vector<uint64_t>& words, uint16_t first, uint16_t last) {
    std::vector<uint64_t> found;
    std::copy_if(words.begin(), words.end(), std::back_inserter(found), [&](uint64_t word) {
        // The kind is the top 16 bits, so 0x4030003000001001 has kind 0x4030.
        const uint16_t kind = static_cast<uint16_t>(word >> 48);
        return kind >= first && kind <= last;
    });
    return found;
}

} // namespace mwr
