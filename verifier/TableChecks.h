// Checks of the tables that do not need a walk: every entry's storage index has its
// base-station storage word, and no two routes share one index on a port.
#pragma once

#include "CheckInput.h"
#include "Verdict.h"

namespace korvan::verify {

std::vector<TableFault> checkTables(const CheckInput& input);

} // namespace korvan::verify
