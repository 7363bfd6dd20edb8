#pragma once
// A stable text view of what propagation left on the ports, for users and tests.
#include <string>

namespace mwr {

class System;

// For each card (equipments, cards and ports in order): a line "EQP/CARD id=0x..." and, for
// each port with route records, one line per record, sorted by route identifier (then route
// order): "  PORT 0x1001 KIND [flags] -> OUT1 OUT2" ("-> stop" when the route ends there).
std::string describeRouteRecords(const System& system);

} // namespace mwr
