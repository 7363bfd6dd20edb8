// Base-station storage words: one memory area per route crossing the card.
#include "model/Exceptions.h"
#include "model/RouteKinds.h"
#include "tables/CardTableBuilder.h"
#include "tables/TableRules.h"

#include <algorithm>

namespace mwr {

namespace {

const char* const TOO_MANY_STORAGE_ROUTES_MESSAGE = "There is more than 0xFFF routes on the base station";
// Area offset given to the first stored route that is not a configuration route; each later one
// starts where the previous route's buffers end.
const uint32_t FIRST_STORAGE_OFFSET = 0x80;
// Every configuration route points at this one shared area, and its words never move the running
// offset.
const uint32_t CONFIG_STORAGE_OFFSET = 0x38;
const uint32_t MAX_STORED_BUFFERS = 15;
const uint32_t DEFAULT_BUFFER_SIZE = 12;

// Status report routes 0x400 and 0x401 and memory-map response routes get no storage word on the
// card.
bool isStoredOnCard(const Route& route) {
    return route.korvanId != STATUS_REPORT_ROUTE_400 && route.korvanId != STATUS_REPORT_ROUTE_401 &&
           !route.isMmResponseRoute;
}

// Route storageMethod 1 gives min(nbBuffers, 15) buffers, and any other value gives 1. A queuing
// card raises that to at least 2, but an end system queuing a route whose own storageMethod is 0
// drops back to 1. For example, nbBuffers 20 gives 15, and storageMethod 0 on a card that is not
// an end system gives 2.
uint32_t bufferCount(const Route& route, const Card& card) {
    uint32_t count = route.storageMethod == 1 ? std::min(route.nbBuffers, MAX_STORED_BUFFERS) : 1;
    const uint32_t method = getStorageMethod(route, card);
    if (method == 1 && count < 2)
        count = 2;
    if (card.isEndSystem && method == 1 && route.storageMethod == 0)
        count = 1;
    return count;
}

uint64_t redundancyFlags(const Route& route, const Card& card) {
    const AfdxRoute* afdx = asAfdxRoute(route);
    if (!afdx || !isEndSystemRoute(card, route))
        return 0;
    // Only AFDX routes the card is an end system of get bits: bit 25 for a redundant VL, bit 24 on
    // a target with redundancy management; the bits never overlap, so += acts as OR.
    uint64_t flags = afdx->redundantVL ? (1ULL << 25) : 0;
    if (isTargetRoute(card, route) && afdx->redundancyManagement)
        flags += 1ULL << 24;
    return flags;
}

} // namespace

void CardTableBuilder::addBSStorageParameters(StorageIndexMap& storageIndex) {
    const int ownIndex = ownConfigIndexEnd(card_) - 1;
    uint32_t index = FIRST_STORAGE_INDEX;
    uint32_t offset = FIRST_STORAGE_OFFSET;
    for (const Port::RoutePorts* record : getRoutesByKorvanId(card_)) {
        const Route& route = *record->route;
        if (!isStoredOnCard(route))
            continue;
        const uint32_t areaOffset = route.isConfigRoute ? CONFIG_STORAGE_OFFSET : offset;
        const uint32_t count = bufferCount(route, card_);
        const uint32_t bufferSize = route.getBufferSize() & 0xFF;
        // Only the low 8 bits of the buffer size count. A size of 0, or a size up to 11 at the
        // card's own configuration index, becomes 12.
        const bool defaultSize = bufferSize == 0 || (static_cast<int>(index) == ownIndex && bufferSize <= 11);
        const uint32_t size = defaultSize ? DEFAULT_BUFFER_SIZE : bufferSize;
        // Each buffer takes size + 1 units: size 12 with 2 buffers moves the offset from 0x80 to
        // 0x9A.
        const uint32_t unit = size + 1;
        const uint64_t flags = redundancyFlags(route, card_);
        // The card's own configuration route repeats its word at every index up to ownIndex; each
        // other route takes one index.
        const uint32_t end = isOwnConfigRoute(card_, route) ? static_cast<uint32_t>(ownIndex + 1) : index + 1;
        for (uint32_t j = index; j < end; ++j) {
            if (j > LAST_STORAGE_INDEX)
                throw mwr_text_exception(TOO_MANY_STORAGE_ROUTES_MESSAGE);
            const uint64_t buffers = route.isConfigRoute ? 1 : count;
            // Buffer count, size, redundancy bits and area offset are added into the word at bits
            // 40, 32, 24/25 and the low bits.
            table_.baseStation.push_back(kindWord(static_cast<uint16_t>(0x8000 + j)) + (buffers << 40) +
                                         (static_cast<uint64_t>(size) << 32) + flags + areaOffset);
            // When a route fills several indexes, the map keeps the last one.
            storageIndex[route.korvanId] = static_cast<uint16_t>(j);
            if (!route.isConfigRoute)
                offset += unit * count;
        }
        index = end;
    }
}

} // namespace mwr
