// Route range check: the route memory ranges a card's base station declares must not
// overlap.
#ifndef XLD_CHECK_KTB_H
#define XLD_CHECK_KTB_H

#include "xld_data.h"

constexpr int XLD_MAX_ROUTE_RANGES = 4095;

// 0 when no two ranges of a run of base-station blocks overlap; 1 with err 18 (overlap),
// 13 (too many ranges) or 2 (no list).
int xld_check_ktb(xld_data *list, int *err);

#endif
