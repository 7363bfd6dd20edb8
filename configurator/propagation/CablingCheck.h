#pragma once
// Cabling that the links accept but that may not be what the bench engineer meant: a port
// named in several links (which link it ends up on depends on who asks), or a port linked
// to itself. The run goes on; these are only warnings.
#include "model/BenchWarning.h"

#include <string>
#include <vector>

namespace mwr {

class System;

// One warning per doubtful port, in the order of its first link; its context is the link that
// makes the port doubtful: the one to itself, or the port's second link.
std::vector<BenchWarning> doubtfulCablingWarnings(const System& system);

} // namespace mwr
