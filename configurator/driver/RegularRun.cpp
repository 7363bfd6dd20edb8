#include "driver/RunModes.h"

#include "driver/EntryPoint.h"
#include "driver/KtbAssembly.h"
#include "model/FileHelpers.h"
#include "model/System.h"
#include "tables/MemoryReport.h"
#include "tables/PolicingCheck.h"
#include "xml/SystemReader.h"
#include "xml/XmlValidator.h"

#include <array>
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
const char* const RUN_DONE = "Congrats, everything ended well, thanks for using the meshwright";

// One System per configuration of the file, in file order.
using Configurations = std::array<std::unique_ptr<System>, 3>;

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

// The flash NVM configuration always answers memory-map reads; -z only silences the others.
Configurations readConfigurations(const tinyxml2::XMLDocument& document, const PathName& entry,
                                  bool response) {
    Configurations systems;
    for (auto& system : systems)
        system = std::make_unique<System>();
    fill_system(*systems[0], document, entry, TypeSystem::RAM, response);
    fill_system(*systems[1], document, entry, TypeSystem::FLASH_RAM_INIT, response);
    fill_system(*systems[2], document, entry, TypeSystem::FLASH_NVM);
    return systems;
}

// The policing check of the RAM configuration against the hardware constants of the
// constraint document, loaded like the bench document.
void writePolicingReport(System& ram, const DriverSettings& settings, std::ostream& out) {
    std::unique_ptr<tinyxml2::XMLDocument> constraints = loadDocument(settings.constraintPath);
    check_system(ram, *constraints, settings.policingReportPath);
    out << POLICING_WRITTEN << settings.policingReportPath << '\n';
}

void writeMemoryReport(const System& ram, const std::string& path, std::ostream& out) {
    print_memory(ram, path);
    out << MEMORY_WRITTEN << path << '\n';
}

std::string renderConfigurationFile(Configurations& systems) {
    std::string ram = systems[0]->getKtb();
    std::string flashRamInit = systems[1]->getKtb();
    std::string flashNvm = systems[2]->getKtb();
    return assembleKtb(ram, flashRamInit, flashNvm);
}

void renderExtra(RunOutput& extra, const DriverSettings& settings,
                 const tinyxml2::XMLDocument& document, const Configurations& systems,
                 const std::string& ktb, const std::vector<std::string>& warnings) {
    extra.render({settings, document, {systems[0].get(), systems[1].get(), systems[2].get()},
                  ktb, warnings});
}
} // namespace

int runRegularMode(const DriverSettings& settings, std::ostream& out, RunOutput* extra) {
    std::vector<std::string> warnings;
    const PathName entry = readEntryPoint(settings, out, warnings);
    validateXML(settings.inputPath);
    std::unique_ptr<tinyxml2::XMLDocument> document = loadDocument(settings.inputPath);
    Configurations systems = readConfigurations(*document, entry, settings.response);

    if (settings.policingWanted)
        writePolicingReport(*systems[0], settings, out);
    if (settings.memoryReportWanted)
        writeMemoryReport(*systems[0], settings.memoryReportPath, out);

    const std::string ktb = settings.entryPointGiven ? renderConfigurationFile(systems) : "";
    if (extra != nullptr)
        renderExtra(*extra, settings, *document, systems, ktb, warnings);

    if (settings.entryPointGiven) {
        writeFullFile(settings.ktbPath, ktb);
        out << KTB_WRITTEN << settings.ktbPath << '\n';
        // Sources are generated from the flash NVM configuration, the one a bench keeps.
        systems[2]->generateApps(settings.middlewareDir);
        out << SETUP_WRITTEN << settings.middlewareDir << '\n';
    }
    if (extra != nullptr)
        extra->write(out);
    out << RUN_DONE << '\n';
    return 0;
}

} // namespace mwr
