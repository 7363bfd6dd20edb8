#pragma once
// The bench document schema carried inside the configurator: the validator loads it from
// memory and `-x` writes it out so users can check their documents with other tools.
#include <string>

namespace mwr {

// A copy of the schema text.
std::string getXsdString();

} // namespace mwr
