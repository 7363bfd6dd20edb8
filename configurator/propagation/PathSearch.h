#pragma once
// Path search helpers shared by the propagation steps.
#include "model/System.h"

#include <functional>

namespace mwr {

// Which ports a route may leave a bench card by.
using ExitFilter = std::function<bool(const Port& out)>;

// System::findPaths for a caller that afterwards drops every path with a hop whose output
// port `acceptsExit` refuses: branches that could only yield such paths are not explored, and
// the paths that survive the caller's filter are the same, in the same order.
bool findPathsLeavingBy(System& system, Route& route, Equipment* equipment, Card* card, Port* port,
                        const PathName& destination, const Path& current,
                        const std::vector<PathName>& visited, PathList& found, const ExitFilter& acceptsExit);

} // namespace mwr
