/*
 * Adds the timing table and the export file to a run's outputs when the settings ask for them,
 * both from one timing analysis of the RAM configuration. reportTimingOutputs then prints the
 * paths of the files that were asked for.
 */
#include "driver/TimingOutputs.h"

#include "model/OutputSet.h"
#include "timing/BenchTiming.h"
#include "timing/TimingTable.h"
#include "timing/WopanetsExport.h"

namespace mwr {

namespace {
const char* const TIMING_OWNER = "timing table";
const char* const WOPANETS_OWNER = "WOPANets export";
const char* const TIMING_WRITTEN = "The timing file can be found here : ";
const char* const WOPANETS_WRITTEN = "The WOPANets file can be found here : ";
} // namespace

void addTimingOutputs(const System& ram, const DriverSettings& settings, OutputSet& outputs,
                      std::ostream& errors) {
    // With neither file asked for, the analysis is skipped entirely.
    if (!settings.timingWanted && !settings.wopanetsWanted)
        return;
    const BenchTiming timing = analyseBenchTiming(ram, settings.timingLatencyUs);
    if (settings.timingWanted) {
        // Warnings are printed only when the table is asked for, even though the export is built
        // from the same analysis.
        for (const std::string& warning : timingWarnings(timing))
            errors << warning << '\n';
        outputs.addFile(settings.timingPath, renderTimingTable(timing), TIMING_OWNER);
    }
    if (settings.wopanetsWanted)
        outputs.addFile(settings.wopanetsPath, renderWopanets(ram, timing, settings.inputPath),
                        WOPANETS_OWNER);
}

void reportTimingOutputs(const DriverSettings& settings, std::ostream& out) {
    if (settings.timingWanted)
        out << TIMING_WRITTEN << settings.timingPath << '\n';
    if (settings.wopanetsWanted)
        out << WOPANETS_WRITTEN << settings.wopanetsPath << '\n';
}

} // namespace mwr
