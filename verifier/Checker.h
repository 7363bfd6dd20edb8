// The whole check: table checks, then every route of the route map walked through the
// tables, or listed as not modelled with the reason.
#pragma once

#include "CheckInput.h"
#include "Verdict.h"

namespace korvan::verify {

// Why the checker does not follow a route, or empty when it does.
std::string whyNotModelled(const CheckInput& input, const MapRoute& route);

Verdicts checkConfiguration(const CheckInput& input);

} // namespace korvan::verify
