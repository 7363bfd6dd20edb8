// Where generation writes: names that would leave the output directory are refused before
// anything is written, and a file that cannot be written is an error naming it.
#include "support/ThrownText.h"
#include "app_fixture.h"

#include "codegen/OutputFiles.h"
#include "model/Card.h"
#include "model/Equipment.h"
#include "model/Port.h"
#include "model/System.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace codegentest {
namespace {

using namespace mwr;
namespace fs = std::filesystem;

// Returns the text of whatever the check throws. An accepted name gives an empty string.
std::string directoryNameError(const std::string& name) {
    return mwr_test::thrownText([&] { checkDirectoryName("The application name", name); });
}

TEST(OutputPaths, NamesThatLeaveTheOutputDirectoryAreRefused) {
    struct Case {
        std::string name;
        bool refused;
    };
    // Names only containing dots, such as "a.b" and "..x", are accepted. Empty names, "." and
    // "..", absolute paths and any forward or backward slash are refused with the same message.
    const std::vector<Case> cases = {
        {"APP1", false}, {"a.b", false}, {"..x", false}, {"", true},      {".", true},
        {"..", true},    {"/etc", true}, {"a/b", true},  {"../up", true}, {"a\\b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(directoryNameError(c.name),
                  c.refused ? "The application name cannot be used as a directory name : " + c.name : "")
            << c.name;
}

// One host with a PCI card, so that the card gets driver files.
System& benchWithApplication(System& system, const std::string& cardName, const std::string& appName,
                             Application::AppType type = Application::LYNKWR_APP) {
    // Builds a host with one card carrying a PCI port, and one application hosted on that card.
    // The application is owned by the system and also listed on the card, so generation reaches it
    // through the card.
    Equipment* host = system.addEquipment(std::make_unique<Equipment>("H1", 1));
    Card* card = host->addCard(std::make_unique<Card>(cardName, "KorvanPCI", 0));
    auto pci = std::make_unique<Port>(e_port_type::PCI);
    pci->name = "PCI0";
    card->addPort(std::move(pci));
    auto app = std::make_unique<Application>(appName, "lynkwrApp", "0x8", Application::PCI);
    app->type = type;
    app->hostCard = card;
    card->applications.push_back(system.addApplication(std::move(app)));
    return system;
}

std::string generationError(System& system, const std::string& output) {
    return mwr_test::thrownText([&] { system.generateApps(output); });
}

TEST(OutputPaths, GenerateAppsRefusesBadNamesBeforeWritingAnything) {
    struct Case {
        std::string card, app;
        Application::AppType type;
        std::string error;
    };
    // An external application's name is not checked, so slashes pass and generation goes ahead.
    // The card name is checked with its own message prefix.
    const std::vector<Case> cases = {
        {"P1", "../evil", Application::LYNKWR_APP,
         "The application name cannot be used as a directory name : ../evil"},
        {"P1", "/tmp/evil", Application::VXWORKS_IOS,
         "The application name cannot be used as a directory name : /tmp/evil"},
        {"../../P1", "APP", Application::LYNKWR_APP,
         "The card name cannot be used as a directory name : ../../P1"},
        {"P1", "ok/but/external", Application::EXTERN_APP, ""},
    };
    for (const Case& c : cases) {
        System system;
        benchWithApplication(system, c.card, c.app, c.type);
        const mwr_test::TempFolder scratch;
        const fs::path output = fs::path(scratch.path()) / "out";
        EXPECT_EQ(generationError(system, output.string()), c.error) << c.app;
        // The output folder exists exactly when no error was thrown. A refused name stops
        // generation before any directory is made.
        EXPECT_EQ(fs::exists(output), c.error.empty()) << c.app;
    }
}

TEST(OutputPaths, GenerateAppsWritesApplicationsAndDriverFiles) {
    System system;
    benchWithApplication(system, "P1", "APP");
    const mwr_test::TempFolder scratch;
    const fs::path output = fs::path(scratch.path()) / "lynkware";
    // Each application gets its own folder of six files. The card's driver files go under driver/
    // in a folder named after the card.
    system.generateApps(output.string());
    for (const char* file :
         {"APP/Makefile", "APP/lynkwrDefine.h", "APP/lynkwrSetup.h", "APP/lynkwrSetup.c",
          "APP/lynkwrNoHardwareSetup.c", "APP/lynkwrNoHardwareSetup.h", "driver/1.P1/partition.xml",
          "driver/1.P1/mos.xml", "driver/1.P1/korvanParts1.h", "driver/1.P1/korvanParts2.h"})
        EXPECT_TRUE(fs::is_regular_file(output / file)) << file;
}

TEST(OutputPaths, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    System system;
    benchWithApplication(system, "P1", "APP");
    const mwr_test::TempFolder scratch;
    const fs::path output = scratch.path();
    // A directory in place of lynkwrSetup.c makes that one file impossible to write.
    fs::create_directories(output / "APP" / "lynkwrSetup.c");
    // The output is given with a trailing slash, and the expected path has a single separator
    // after it, so the folder string is used as a prefix of the file paths.
    EXPECT_EQ(generationError(system, output.string() + "/"),
              "Error - cannot write the file " + (output / "APP" / "lynkwrSetup.c").string());
    // Found before the first file is written: the application's other files are not begun.
    EXPECT_FALSE(fs::exists(output / "APP" / "Makefile"));
}

} // namespace
} // namespace codegentest
