#pragma once
// --timing FILE.csv: one line per route of the model and receiver, then one per sending
// port; and the warnings of the ports that have no bound.
#include "timing/BenchTiming.h"

#include <string>
#include <vector>

namespace mwr {

std::string renderTimingTable(const BenchTiming& timing);

// "Warning : port P has no delay bound: REASON", one per unbounded port in bench order.
std::vector<std::string> timingWarnings(const BenchTiming& timing);

} // namespace mwr
