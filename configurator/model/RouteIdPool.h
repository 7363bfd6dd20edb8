#pragma once
// The route identifier pool of one run: every route without a document identifier, and
// every clone, takes the smallest free identifier from 0x1001 up. Each System reading starts
// a full pool.
#include <cstdint>
#include <vector>

namespace mwr {

class RouteIdPool {
public:
    static constexpr uint16_t FIRST_POOL_ID = 0x1001;
    static constexpr uint16_t LAST_POOL_ID = 0xFFFF;

    // Puts 0xFFFF down to 0x1001 in the pool, so the smallest identifier is at the end.
    void initIdVector();
    // Marks the pool for refilling before the next identifier is taken.
    void resetIdVector();
    // Removes and returns the smallest free identifier; an empty pool throws
    // mwr_read_exception("Error - No route korvan id available", "too much routes").
    uint16_t takeId();
    // Takes the identifiers the document gives out of the pool, so that no clone or
    // numbered route receives one of them.
    void withhold(const std::vector<uint16_t>& held);

    std::vector<uint16_t> d_availableIdList;
    bool d_isIdInit = false;
};

} // namespace mwr
