// Why a receiver was not reached: the first break along the paths the configurator chose
// for it (no entry, no output bit, no cable, no storage word).
#pragma once

#include "CheckInput.h"

#include <set>
#include <string>

namespace korvan::verify {

std::string diagnoseLoss(const CheckInput& input, const MapRoute& route, const std::string& receiver,
                         const std::set<std::string>& cyclicCards);

} // namespace korvan::verify
