#pragma once
// --timing FILE.csv and --wopanets FILE.xml of a regular run: port loads and delay bounds of
// the RAM configuration (docs/timing.md), rendered with the run's other outputs.
#include "driver/CommandLine.h"

#include <ostream>

namespace mwr {

class OutputSet;
class System;

// Adds the asked timing files to the outputs; each port without a bound is warned about on
// errors.
void addTimingOutputs(const System& ram, const DriverSettings& settings, OutputSet& outputs,
                      std::ostream& errors);
// The lines naming the timing files written.
void reportTimingOutputs(const DriverSettings& settings, std::ostream& out);

} // namespace mwr
