/*
 * Hands out route identifiers from 0x1001 up. The list is filled lazily in descending order, so
 * the smallest identifier is always taken from the back. withhold strikes identifiers that are
 * already in use.
 */
#include "model/RouteIdPool.h"

#include "model/Exceptions.h"

#include <algorithm>

namespace mwr {

namespace {
const char* const NO_ID_DETAIL = "Error - No route korvan id available";
const char* const NO_ID_TITLE = "too much routes";
} // namespace

void RouteIdPool::initIdVector() {
    d_availableIdList.clear();
    d_availableIdList.reserve(LAST_POOL_ID - FIRST_POOL_ID + 1);
    for (uint32_t id = LAST_POOL_ID; id >= FIRST_POOL_ID; --id)
        d_availableIdList.push_back(static_cast<uint16_t>(id));
    d_isIdInit = true;
}

// The refill waits for the next takeId or withhold, so identifiers taken earlier are given out
// again.
void RouteIdPool::resetIdVector() { d_isIdInit = false; }

uint16_t RouteIdPool::takeId() {
    if (!d_isIdInit)
        initIdVector();
    if (d_availableIdList.empty())
        throw mwr_read_exception(NO_ID_DETAIL, NO_ID_TITLE);
    uint16_t id = d_availableIdList.back();
    d_availableIdList.pop_back();
    return id;
}

void RouteIdPool::withhold(const std::vector<uint16_t>& held) {
    if (!d_isIdInit)
        initIdVector();
    std::vector<char> isHeld(0x10000, 0);
    for (uint16_t id : held)
        isHeld[id] = 1;
    auto& pool = d_availableIdList;
    // remove_if keeps the order, so the back still holds the smallest free identifier. Held values
    // below 0x1001 match nothing.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [&isHeld](uint16_t id) { return isHeld[id]; }),
               pool.end());
}

} // namespace mwr
