#pragma once
// Ports that the bench uses in a way the configurator builds as written but that is likely
// not what was meant: a bus or network port numbered 4 that also serves as its card's
// servitude port, and a receiver port whose kind does not carry the route's frames. The run
// goes on; these are only warnings.
#include "model/BenchWarning.h"
#include "model/ModelTypes.h"
#include "model/Route.h"

#include <vector>

namespace mwr {

class System;

// Whether a port of that kind can hand frames of that route type to what it is linked to.
// Internal and korvan ports carry every type; the others carry their own, Ethernet and AFDX
// carrying each other's; a korvan route goes anywhere.
bool portCarries(e_port_type port, RouteType route);

// Warnings of a configured System: the servitude ports first, card by card, then the
// receivers, route by route in document order.
std::vector<BenchWarning> portUseWarnings(const System& system);

} // namespace mwr
