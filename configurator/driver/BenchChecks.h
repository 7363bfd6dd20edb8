#pragma once
// What the regular run checks on the configured bench before it renders any output: the
// refusals that need the whole bench, then the warnings, each printed once.
#include <ostream>
#include <string>
#include <vector>

namespace mwr {

class System;

// Throws the first refusal. Then prints every warning on `err`, its text and the line that
// leads to the element in benchFile, in this order: cabling (from the RAM configuration,
// whose links all three share), port use and setup libraries (from the flash NVM
// configuration, which always holds the document routes and, with an entry point, the
// memory-map responses, and from which the sources are generated). Returns the texts printed.
std::vector<std::string> checkConfiguredBench(const System& ram, const System& nvm,
                                              const std::string& benchFile, std::ostream& err);

} // namespace mwr
