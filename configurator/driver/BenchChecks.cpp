/*
 * Runs the bench-wide refusal first, then prints the cabling, port-use and setup-library warnings
 * in that order and returns their texts.
 */
#include "driver/BenchChecks.h"

#include "codegen/SetupCoverage.h"
#include "model/BenchWarning.h"
#include "propagation/CablingCheck.h"
#include "propagation/PortUseCheck.h"

namespace mwr {

std::vector<std::string> checkConfiguredBench(const System& ram, const System& nvm,
                                              const std::string& benchFile, std::ostream& err) {
    // Checked before any warning is collected, so a refusal throws with nothing printed on err.
    checkWrittenMessagesFitFrames(nvm);
    std::vector<BenchWarning> warnings = doubtfulCablingWarnings(ram);
    // Port-use warnings are appended before setup-library ones, keeping the printed order stable.
    for (const std::vector<BenchWarning>& more : {portUseWarnings(nvm), setupLibraryWarnings(nvm)})
        warnings.insert(warnings.end(), more.begin(), more.end());
    std::vector<std::string> printed;
    for (const BenchWarning& warning : warnings) {
        err << warning.text << '\n' << contextLine(benchFile, warning.context) << '\n';
        printed.push_back(warning.text);
    }
    return printed;
}

} // namespace mwr
