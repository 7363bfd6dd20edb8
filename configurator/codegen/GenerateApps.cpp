// Code generation of a configured System: each application's directory of sources, then the
// driver files of the bench cards that can host partitioned applications.
#include "codegen/AppMessages.h"
#include "codegen/Generators.h"
#include "codegen/OutputFiles.h"
#include "codegen/SetupCoverage.h"

#include "model/Application.h"
#include "model/Card.h"
#include "model/Describe.h"
#include "model/FileHelpers.h"
#include "model/InContext.h"
#include "model/LogTracer.h"
#include "model/System.h"

namespace mwr {

namespace {
const char* const GENERATING_TRACE = " =================== Generating Lynkware ======================= ";
const char* const APP_TRACE = "+ app ";
const char* const DIRECTORY_TRACE = "    directory ";
const char* const APPLICATION_NAME = "The application name";
const char* const APPLICATION_OWNER = "application ";
const char* const SETUP_FOLDER_OWNER = "setup sources";

// Plans directory/name and builds the message lists; the directory path, with a slash.
std::string prepareApplication(Application& app, const std::string& directory, OutputSet& outputs,
                               const LogTracer& log) {
    log.trace(APP_TRACE + app.name);
    checkDirectoryName(APPLICATION_NAME, app.name);
    const std::string appDirectory = subDirectory(directory, app.name);
    log.trace(DIRECTORY_TRACE + appDirectory);
    const std::string owner = APPLICATION_OWNER + app.name;
    // Both the parent directory and the application's own directory are registered under this
    // application's owner, with APP_FOLDER_FAILURE.
    outputs.addDirectory(directory, owner, APP_FOLDER_FAILURE);
    outputs.addDirectory(appDirectory, owner, APP_FOLDER_FAILURE);
    app.buildMsgs();
    return appDirectory + "/";
}

// The Makefile and the frame records: the same for the supervisor and the applications.
void addLibraryFiles(GeneratedFiles& files, const Application& app) {
    // The supervisor path and the middleware path both call this, so the two always share the
    // Makefile and lynkwrDefine.h.
    files.add("    generation of Makefile", "Makefile", makefileText(app.name));
    files.add("    generation of lynkwrDefine.h", "lynkwrDefine.h", lynkwrDefineText(app));
}

void addMiddlewareFiles(GeneratedFiles& files, const Application& app) {
    // Runs before any file of the application is added, so a polled input of depth 0 stops
    // generation before this application adds any file.
    checkPolledInputDepths(app);
    addLibraryFiles(files, app);
    files.add("    generation of lynkwrSetup.h", "lynkwrSetup.h", lynkwrSetupHText(app));
    files.add("    generation of lynkwrSetup.c", "lynkwrSetup.c", lynkwrSetupCText(app));
    files.add("    generation of lynkwrNoHardwareSetup.c", "lynkwrNoHardwareSetup.c",
              noHardwareSetupCText(app));
    files.add("    generation of lynkwrNoHardwareSetup.h", "lynkwrNoHardwareSetup.h", noHardwareSetupHText());
}

// The supervisor's setup library, written for the overseer instead of the middleware one.
void addSupervisorFiles(GeneratedFiles& files, const Overseer& overseer) {
    // The supervisor path adds no lynkwrSetup or no-hardware files and skips the polled-depth
    // check.
    addLibraryFiles(files, overseer);
    files.add("    generation of supSetup.h", "supSetup.h", supSetupHText());
    files.add("    generation of supSetup.c", "supSetup.c", supSetupCText(overseer));
}

// Only bench cards with a PCI or ARM port get a driver directory. The same test chooses which
// cards are checked and which are generated.
bool hostsPartitionDrivers(const Card& card) {
    return card.isBenchCard() && (card.firstPortOfType(e_port_type::PCI) != nullptr ||
                                  card.firstPortOfType(e_port_type::ARM) != nullptr);
}

// Every directory name is checked before the first file is written.
void checkGeneratedNames(const System& system) {
    // Names are checked first for every application and card that generateApps will write. Each
    // check runs inside inContext with a description of its object.
    for (const auto& app : system.applications)
        if (app->type != Application::EXTERN_APP)
            inContext([&] { return describe(*app); },
                      [&] { checkDirectoryName(APPLICATION_NAME, app->name); });
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            if (hostsPartitionDrivers(*card))
                inContext([&] { return describe(*card); },
                          [&] { checkCardDirectoryName(equipment->phyNum, card->name); });
}
} // namespace

// The single-application form writes its own OutputSet at once. The other form only adds to a set
// the caller writes.
void Application::generateOutput(const std::string& directory, const LogTracer& log) {
    OutputSet outputs;
    generateOutput(directory, outputs, log);
    outputs.write();
}

void Application::generateOutput(const std::string& directory, OutputSet& outputs, const LogTracer& log) {
    // Runs for every type, so a direct call for an EXTERN_APP still registers its directories and
    // builds its lists while adding no file.
    const std::string appDirectory = prepareApplication(*this, directory, outputs, log);
    GeneratedFiles files(outputs, appDirectory, APPLICATION_OWNER + name, log);
    // The Overseer class is tested before the type switch, so an Overseer object gets the
    // supervisor files whatever its type. The OVERSEER case serves other objects that carry that
    // type.
    if (const auto* overseer = dynamic_cast<const Overseer*>(this)) {
        addSupervisorFiles(files, *overseer);
        return;
    }
    switch (type) {
    case LYNKWR_APP:
    case OVERSEER:
        addMiddlewareFiles(files, *this);
        break;
    case EXTERN_APP:
        break;
    // APEX applications get their library header and a partition description. Device-file
    // applications get only the header, because their drivers live in the card's files.
    case VXWORKS_APEX:
        files.add("", "korvanLib.h", apexKorvanLibText(*this));
        files.add("", "partition.xml", apexPartitionText(*this));
        break;
    case VXWORKS_IOS:
        files.add("", "korvanLib.h", iosKorvanLibText(*this));
        break;
    }
}

// Nothing is written until every application and card has been generated into the set.
void System::generateApps(std::string directory) {
    OutputSet outputs;
    generateApps(directory, outputs);
    outputs.write();
}

void System::generateApps(const std::string& directory, OutputSet& outputs) {
    log().trace(GENERATING_TRACE);
    // Both checks run before any application is prepared, so a bad name or an oversized written
    // message stops the run before any directory or file is added.
    checkGeneratedNames(*this);
    checkWrittenMessagesFitFrames(*this);
    for (const auto& app : applications)
        if (app->type != Application::EXTERN_APP)
            inContext([&] { return describe(*app); },
                      [&] { app->generateOutput(directory, outputs, log()); });
    // Card driver files come after every application, so each card's applications already hold
    // their port infos by the time the driver files read them.
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            if (hostsPartitionDrivers(*card))
                inContext([&] { return describe(*card); },
                          [&] { card->generateAppOutput(equipment->phyNum, directory, outputs, log()); });
    // Made even when no application or card needs it; the ones that do name themselves first.
    outputs.addDirectory(directory, SETUP_FOLDER_OWNER);
}

} // namespace mwr
