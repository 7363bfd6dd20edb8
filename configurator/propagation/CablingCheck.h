#pragma once
// Cabling that the links accept but that may not be what the bench engineer meant: a port
// named in several links (which link it ends up on depends on who asks), or a port linked
// to itself. The run goes on; these are only warnings.
#include <string>
#include <vector>

namespace mwr {

class System;

// One warning line per doubtful port, in the order of its first link.
std::vector<std::string> doubtfulCablingWarnings(const System& system);

} // namespace mwr
