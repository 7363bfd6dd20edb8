#pragma once
#include <ostream>

namespace mwr {

// The usage text of korvan_meshwright, one line end after each line.
void printUsage(std::ostream& out);
// "Korvan meshwright version " and the version number, with a line end.
void printVersion(std::ostream& out);

} // namespace mwr
