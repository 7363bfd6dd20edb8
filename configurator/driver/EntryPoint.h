#pragma once
#include "model/PathName.h"

#include <string>

namespace mwr {

// The -e value EQUIPMENT.CARD as a card address (empty port part). Any other number of
// dotted pieces throws the plain text that explains the expected form.
PathName parseEntryPoint(const std::string& value);

} // namespace mwr
