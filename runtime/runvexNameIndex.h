/* Lookup of a message by name, shared by runvexGetIndex and the accessors' name indexes. */
#ifndef RUNVEX_NAME_INDEX_H
#define RUNVEX_NAME_INDEX_H

#include <cstring>

#include "lynkwr/inOutTable.h"

namespace runvex {

// Binary search over nbElements names in strcmp order; nameAt(i) gives the i-th name.
// Returns 0 with *pIndex set, or -1 with *pErrorCode 1 (absent) or 17 (bad range).
template <class NameAt>
int searchByName(unsigned nbElements, NameAt nameAt, const char *idt, unsigned firstIndex, unsigned lastIndex,
                 unsigned *pIndex, unsigned *pErrorCode) {
    unsigned code = RUNVEX_INVALID_ARG;
    int result = -1;
    while (pIndex && idt && nbElements != 0 && firstIndex <= lastIndex && lastIndex < nbElements) {
        const unsigned mid = firstIndex + (lastIndex - firstIndex) / 2;
        const int order = std::strcmp(nameAt(mid), idt);
        if (order == 0) {
            *pIndex = mid;
            code = RUNVEX_NO_ERROR;
            result = 0;
            break;
        }
        if (firstIndex == lastIndex) {
            code = RUNVEX_INDEX_NOT_FOUND;
            break;
        }
        if (order < 0)
            firstIndex = mid + 1;
        else
            lastIndex = mid - 1; // wraps below 0 on purpose: the range check then ends it
        code = RUNVEX_INVALID_ARG;
    }
    if (pErrorCode)
        *pErrorCode = code;
    return result;
}

} // namespace runvex

#endif
