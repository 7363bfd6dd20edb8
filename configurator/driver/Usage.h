#pragma once
#include <ostream>

namespace mwr {

// The usage text of korvan_meshwright, one line end after each line.
void printUsage(std::ostream& out);
// "Korvan meshwright version " and the version number, with a line end.
void printVersion(std::ostream& out);
// --help: the usage text, then one line for each long option.
void printLongHelp(std::ostream& out);
// --version: the program name and the version of the korvan project, with a line end.
void printProjectVersion(std::ostream& out);

} // namespace mwr
