/*
 * Builds the memory report: for each bench card, the distinct traffic routes on its ports (without
 * the card's own configuration, status-report and memory-response routes) and the frame-buffer
 * blocks they take on top of the reserved ones, given as pages and kilobytes. memoryReport joins
 * the per-card texts equipment by equipment, and print_memory writes them through writeFullFile.
 */
#include "tables/MemoryReport.h"

#include "model/FileHelpers.h"
#include "model/System.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace mwr {

namespace {

const char* const ROUTE_COUNT = "\tNumber of trafic routes : \t\t";
const char* const ROUTE_COUNT_END = " (+ configuration routes)";
const char* const SIZE_IN_PAGES = "\tSize of the routes in page number : \t";
const char* const SIZE_IN_KB = "\tSize of the routes in KB : \t \t";

// The base station keeps 128 blocks for itself; a frame buffer takes its whole 32-byte
// units and three more, in blocks of four units. A block is four pages and holds 1080 bits:
// the kilobytes are blocks x 1080 / 8 / 1024, rounded down.
const uint64_t RESERVED_BLOCKS = 128;
const uint32_t UNIT_SHIFT = 5;
const double HEADER_UNITS = 3;
const double UNITS_PER_BLOCK = 4;
const uint64_t PAGES_PER_BLOCK = 4;
const uint64_t BLOCK_BYTES_SCALED = 1080;
const unsigned KB_SHIFT = 13;
const uint32_t QUEUE_TO_QUEUE = 1;

bool isCardOwnTraffic(const Route& route) {
    return route.isConfigRoute || route.isStatusReportRoute || route.isMmResponseRoute;
}

// Example: a 100-byte frame is 3 whole units (100 >> 5); adding 3 header units gives 6, and 6 / 4
// = 1.5 rounds up to 2 blocks per buffer. Only queue-to-queue storage multiplies this by
// nbBuffers.
uint64_t routeBlocks(const Route& route) {
    uint64_t perBuffer =
        static_cast<uint64_t>(std::ceil(((route.frameSize >> UNIT_SHIFT) + HEADER_UNITS) / UNITS_PER_BLOCK));
    uint64_t buffers = route.storageMethod == QUEUE_TO_QUEUE ? route.nbBuffers : 1;
    return perBuffer * buffers;
}

} // namespace

std::vector<Route*> Card::getLogicalTrafficRoutes() const {
    std::vector<Route*> routes;
    for (const auto& port : ports)
        for (const auto& record : port->routePorts) {
            Route* route = record->route;
            // A route reached through several ports is counted once, by pointer, in the order it
            // is first met.
            if (!isCardOwnTraffic(*route) && std::find(routes.begin(), routes.end(), route) == routes.end())
                routes.push_back(route);
        }
    return routes;
}

std::string memoryReportOfCard(const std::string& equipmentName, const Card& card) {
    std::vector<Route*> routes = card.getLogicalTrafficRoutes();
    uint64_t blocks = RESERVED_BLOCKS;
    for (const Route* route : routes)
        blocks += routeBlocks(*route);
    std::ostringstream text;
    text << equipmentName << '.' << card.name << '\n';
    text << ROUTE_COUNT << routes.size() << ROUTE_COUNT_END << '\n';
    text << SIZE_IN_PAGES << PAGES_PER_BLOCK * blocks << '\n';
    // Example: 128 reserved blocks plus 2 route blocks make 130 blocks, which is 520 pages and 130
    // × 1080 >> 13 = 17 KB.
    text << SIZE_IN_KB << ((blocks * BLOCK_BYTES_SCALED) >> KB_SHIFT) << '\n';
    return text.str();
}

std::string memoryReport(const System& system) {
    std::string report;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            if (card->isBenchCard())
                report += memoryReportOfCard(equipment->name, *card);
    return report;
}

void print_memory(const System& system, const std::string& path) {
    writeFullFile(path, memoryReport(system));
}

} // namespace mwr
