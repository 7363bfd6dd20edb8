#include "driver/RunModes.h"

#include "driver/BenchChecks.h"
#include "driver/Configurations.h"
#include "driver/EntryPoint.h"
#include "driver/KtbAssembly.h"
#include "driver/SideBySide.h"
#include "driver/TimingOutputs.h"
#include "model/OutputSet.h"
#include "model/System.h"
#include "propagation/LoadOrder.h"
#include "tables/MemoryReport.h"
#include "tables/PolicingCheck.h"
#include "xml/SystemReader.h"
#include "xml/XmlValidator.h"

#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include <tinyxml2.h>

namespace mwr {

namespace {
const char* const NO_ENTRY_POINT_WARNING =
    "Warning : the \"-e\" option is not filled, therefore the configuration file will not be "
    "generated.";
const char* const POLICING_WRITTEN = "The policing file can be found here : ";
const char* const MEMORY_WRITTEN = "The vlmi file can be found here : ";
const char* const KTB_WRITTEN = "The ktb file can be found here : ";
const char* const SETUP_WRITTEN = "The lynkwr setup files can be found here : ";
const char* const POLICING_OWNER = "policing report";
const char* const MEMORY_OWNER = "memory report";
const char* const KTB_OWNER = "configuration file";
const char* const RUN_DONE = "Congrats, everything ended well, thanks for using the meshwright";

PathName readEntryPoint(const DriverSettings& settings, std::ostream& out,
                        std::vector<std::string>& warnings) {
    if (settings.entryPointGiven)
        return parseEntryPoint(settings.entryPoint);
    out << NO_ENTRY_POINT_WARNING << '\n';
    warnings.push_back(NO_ENTRY_POINT_WARNING);
    return PathName();
}

// Entities are processed (character references) and whitespace kept as written. The load
// result is examined by the reader, which tells a missing file from a malformed one.
std::unique_ptr<tinyxml2::XMLDocument> loadDocument(const std::string& path) {
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    document->LoadFile(path.c_str());
    return document;
}

// The document is loaded while the schema validates it; the validation's error, if any, is
// the one thrown.
std::unique_ptr<tinyxml2::XMLDocument> loadValidDocument(const std::string& path) {
    std::unique_ptr<tinyxml2::XMLDocument> document;
    runSideBySide({[&] { validateXML(path); }, [&] { document = loadDocument(path); }});
    return document;
}

// The policing check of the RAM configuration against the hardware constants of the
// constraint document, loaded like the bench document.
void addPolicingReport(System& ram, const DriverSettings& settings, OutputSet& outputs) {
    std::unique_ptr<tinyxml2::XMLDocument> constraints = loadDocument(settings.constraintPath);
    const std::string& path = settings.policingReportPath;
    outputs.addFile(path, policingReport(ram, *constraints, path), POLICING_OWNER);
}

// The configuration file's text is kept for the extra outputs, which map its lines. Without
// them it is written straight to the file when the outputs are written: a large bench's
// text is tens of megabytes.
std::string addConfigurationFile(Configurations& systems, const std::string& path, bool keepText,
                                 OutputSet& outputs) {
    if (!keepText) {
        outputs.addStreamedFile(
            path, [&systems](std::ostream& out) { writeKtb(systems[0], systems[1], systems[2], out); },
            KTB_OWNER);
        return std::string();
    }
    std::string ktb = assembleKtb(systems[0], systems[1], systems[2]);
    outputs.addFile(path, ktb, KTB_OWNER);
    return ktb;
}

// Every output is rendered before the first is written: an error in any of them, or a folder
// that cannot be written, leaves every earlier file as it was. They are rendered in the run's
// order of stages (reports, configuration file, sources, extra outputs), so the error reported
// is the first one that order meets, whatever work ran ahead on helper threads.
OutputSet renderOutputs(Configurations& systems, const DriverSettings& settings,
                        const tinyxml2::XMLDocument& document, const std::vector<std::string>& warnings,
                        RunOutput* extra) {
    OutputSet outputs;
    if (settings.policingWanted)
        addPolicingReport(systems[0], settings, outputs);
    if (settings.memoryReportWanted)
        outputs.addFile(settings.memoryReportPath, memoryReport(systems[0]), MEMORY_OWNER);
    addTimingOutputs(systems[0], settings, outputs, std::cerr);
    std::string ktb;
    if (settings.entryPointGiven) {
        // The file's text may be rendered only as it is written, after every other output:
        // its errors are met here, in their place.
        prepareKtb(systems[0], systems[1], systems[2]);
        ktb = addConfigurationFile(systems, settings.ktbPath, extra != nullptr, outputs);
        // Sources are generated from the flash NVM configuration, the one a bench keeps.
        systems[2].generateApps(settings.middlewareDir, outputs);
    }
    if (extra != nullptr)
        extra->render({settings, document, {&systems[0], &systems[1], &systems[2]}, ktb, warnings}, outputs);
    return outputs;
}

void reportOutputs(const DriverSettings& settings, const RunOutput* extra, std::ostream& out) {
    if (settings.policingWanted)
        out << POLICING_WRITTEN << settings.policingReportPath << '\n';
    if (settings.memoryReportWanted)
        out << MEMORY_WRITTEN << settings.memoryReportPath << '\n';
    reportTimingOutputs(settings, out);
    if (settings.entryPointGiven) {
        out << KTB_WRITTEN << settings.ktbPath << '\n';
        out << SETUP_WRITTEN << settings.middlewareDir << '\n';
    }
    if (extra != nullptr)
        extra->report(out);
}
} // namespace

int runRegularMode(const DriverSettings& settings, std::ostream& out, RunOutput* extra) {
    std::vector<std::string> warnings;
    const PathName entry = readEntryPoint(settings, out, warnings);
    std::unique_ptr<tinyxml2::XMLDocument> document = loadValidDocument(settings.inputPath);
    RunContext run = runContextFor(settings);
    Configurations systems(run);
    systems.fill(*document, entry, settings.response, settings.entryPointGiven);
    for (const std::string& warning :
         checkConfiguredBench(systems[0], systems[2], settings.inputPath, std::cerr))
        warnings.push_back(warning);

    // The configurations are the same in the three: the RAM one's are checked.
    for (const LoadOrderWarning& warning : loadOrderWarnings(systems[0])) {
        std::cerr << warning.text << '\n' << contextLine(settings.inputPath, warning.context) << '\n';
        warnings.push_back(warning.text);
    }
    renderOutputs(systems, settings, *document, warnings, extra).write();
    reportOutputs(settings, extra, out);
    out << RUN_DONE << '\n';
    return 0;
}

} // namespace mwr
