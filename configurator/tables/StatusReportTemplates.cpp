// Status-report templates of the base station: the frame a card fills to report its state,
// one template for the card and one per port.
#include "model/Card.h"
#include "model/Route.h"
#include "tables/CardTableBuilder.h"
#include "tables/TableRules.h"

#include <algorithm>

namespace mwr {

namespace {

const uint16_t FIRST_TEMPLATE_INDEX = 0x100;
const unsigned TEMPLATE_WORDS = 40;
// Port number 0x20 reports on route 0x400 with table index 0x24; every other on 0x401, 0x25.
const uint16_t ROUTE_400_PORT = 0x20;

uint64_t templateValue(unsigned k, uint16_t eqpPhyNum, uint16_t cardPhyNum, uint16_t portPhyNum,
                       uint32_t mask) {
    const bool route400 = portPhyNum == ROUTE_400_PORT;
    // Unsigned arithmetic: large numbers only spill into the value bits, never the index.
    const uint64_t source =
        (static_cast<uint64_t>(eqpPhyNum) << 16) + (static_cast<uint64_t>(cardPhyNum) << 8);
    const uint64_t port = static_cast<uint64_t>(portPhyNum) << 24;
    switch (k) {
    case 0:
        return mask;
    case 1:
        return route400 ? 0x240000 : 0x250000;
    case 4:
        return 0x507;
    case 5:
        return 0x10000000;
    case 8:
        return 0x3000001;
    case 9:
        return 0x4C8E;
    case 10:
        return 0xCC000001;
    case 11:
        return 0x8000000;
    case 12:
        return source;
    case 13:
        return port;
    case 14:
        return 0x7100000;
    case 15:
        return route400 ? 0x400 : 0x401;
    case 16:
        return source;
    case 17:
        return port;
    default:
        return 0;
    }
}

} // namespace

void Card::addBSStatusReportSecifics(uint16_t eqpPhyNum) {
    const auto report = std::find_if(routeCards.begin(), routeCards.end(), [](const RouteCard& record) {
        return record.route && record.route->korvanId == STATUS_REPORT_ROUTE_401;
    });
    if (report == routeCards.end())
        return;
    uint32_t mask = 0;
    for (const Port* port : report->outputPorts)
        mask += 1u << (port->phyNum & 0x1F);
    addBSStatusReportTemplates(eqpPhyNum, 0, mask);
    for (const auto& port : ports)
        addBSStatusReportTemplates(eqpPhyNum, port->phyNum, mask);
}

void Card::addBSStatusReportTemplates(uint16_t eqpPhyNum, uint16_t portPhyNum, uint32_t mask) {
    const uint64_t base = FIRST_TEMPLATE_INDEX + TEMPLATE_WORDS * static_cast<uint64_t>(portPhyNum);
    for (unsigned k = 0; k < TEMPLATE_WORDS; ++k)
        confTable.baseStation.push_back(((base + k) << 48) +
                                        templateValue(k, eqpPhyNum, phyNum, portPhyNum, mask));
}

} // namespace mwr
