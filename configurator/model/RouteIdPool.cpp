// The route identifier pool: every route without a document identifier, and every clone,
// takes the smallest free identifier from 0x1001 up. Each System reading starts a full pool.
#include "model/Exceptions.h"
#include "model/Route.h"

namespace mwr {

namespace {
const char* const NO_ID_DETAIL = "Error - No route korvan id available";
const char* const NO_ID_TITLE = "too much routes";
} // namespace

std::vector<uint16_t> Route::d_availableIdList;
bool Route::d_isIdInit = false;

void Route::initIdVector() {
    d_availableIdList.clear();
    d_availableIdList.reserve(LAST_POOL_ID - FIRST_POOL_ID + 1);
    for (uint32_t id = LAST_POOL_ID; id >= FIRST_POOL_ID; --id)
        d_availableIdList.push_back(static_cast<uint16_t>(id));
    d_isIdInit = true;
}

void Route::resetIdVector() { d_isIdInit = false; }

uint16_t Route::takeId() {
    if (!d_isIdInit)
        initIdVector();
    if (d_availableIdList.empty())
        throw mwr_read_exception(NO_ID_DETAIL, NO_ID_TITLE);
    uint16_t id = d_availableIdList.back();
    d_availableIdList.pop_back();
    return id;
}

} // namespace mwr
