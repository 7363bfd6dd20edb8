// The regular run with an entry point: the configuration file and the middleware sources.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace cli;

namespace {

// KORVAN_SOURCE_DIR is pasted to a literal, so the bench is read from the source tree, whatever
// the working folder.
const std::string BENCH = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/two_cards.xml";
// These markers divide a configuration file into its three parts. Each is searched with its
// newline.
const std::string FLASH_RAM_INIT = "// FLASH RAM INIT\n";
const std::string FLASH_NVM = "// FLASH NVM\n";

// The RAM, flash RAM initialisation and flash NVM texts of a configuration file.
std::array<std::string, 3> sectionsOf(const std::string& ktb) {
    // Only the first occurrence of each marker is used.
    size_t init = ktb.find(FLASH_RAM_INIT), nvm = ktb.find(FLASH_NVM);
    EXPECT_NE(init, std::string::npos);
    EXPECT_NE(nvm, std::string::npos);
    // A missing or misordered marker is already recorded as a failure by the checks above. Three
    // empty texts are then returned, so a caller's comparisons of sections fail or pass harmlessly
    // instead of reading out of range.
    if (init == std::string::npos || nvm == std::string::npos || nvm < init)
        return {};
    size_t initText = init + FLASH_RAM_INIT.size();
    // The RAM part is everything before the first marker, the flash RAM init part lies between the
    // end of that marker and the NVM marker, and the NVM part runs to the end of the file. For
    // example, with init = 100, the marker's 18 characters give initText = 118; with nvm = 300 the
    // middle part is substr(118, 182).
    return {ktb.substr(0, init), ktb.substr(initText, nvm - initText), ktb.substr(nvm + FLASH_NVM.size())};
}

} // namespace

TEST(ConfigurationOutput, WritesTheFileAndTheSources) {
    TempFolder folder;
    ProgramRun run =
        runMeshwright({"-i", BENCH, "-e", "HOST1.PCI_1", "-o", "bench.ktb", "-m", "sources/"}, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "The ktb file can be found here : bench.ktb\n"
                       "The lynkwr setup files can be found here : sources/\n"
                       "Congrats, everything ended well, thanks for using the meshwright\n");
    EXPECT_EQ(run.err, "");
    std::array<std::string, 3> sections = sectionsOf(readFile(folder.file("bench.ktb")));
    // Each of the three configurations opens with the same header line, so each part of the file
    // is a complete configuration.
    for (const std::string& section : sections)
        EXPECT_EQ(section.rfind("// INIT BASE STATION 0x500 KorvanPCI\n", 0), 0u);
    // The sources are written in one folder per application under the -m folder.
    EXPECT_TRUE(fileExists(folder.file("sources/APP1/lynkwrSetup.c")));
}

TEST(ConfigurationOutput, DefaultPathsOfTheFileAndTheSources) {
    TempFolder folder;
    // Without -o and -m, the run writes korvanConfiguration.ktb and a lynkware folder in its
    // working folder.
    ProgramRun run = runMeshwright({"-i", BENCH, "-e", "HOST1.PCI_1"}, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fileExists(folder.file("korvanConfiguration.ktb")));
    EXPECT_TRUE(fileExists(folder.file("lynkware/APP1/Makefile")));
}

TEST(ConfigurationOutput, SilencingResponsesLeavesTheFlashNvmConfigurationAlone) {
    TempFolder folder;
    ASSERT_EQ(runMeshwright({"-i", BENCH, "-e", "HOST1.PCI_1", "-o", "with.ktb"}, folder.path()).status, 0);
    // The run is the same except for -z, written into a second file so the two can be compared.
    ASSERT_EQ(
        runMeshwright({"-z", "-i", BENCH, "-e", "HOST1.PCI_1", "-o", "without.ktb"}, folder.path()).status,
        0);
    std::array<std::string, 3> with = sectionsOf(readFile(folder.file("with.ktb")));
    std::array<std::string, 3> without = sectionsOf(readFile(folder.file("without.ktb")));
    // -z changes the RAM and flash RAM init configurations, but the NVM part must stay byte for
    // byte the same.
    EXPECT_NE(with[0], without[0]);
    EXPECT_NE(with[1], without[1]);
    EXPECT_EQ(with[2], without[2]);
}

TEST(ConfigurationOutput, AnUnwritableFileStopsTheRunBeforeTheSources) {
    TempFolder folder;
    // The configuration file is written before the sources. Its failure ends the run with status
    // 254 before any folder for the sources is made.
    ProgramRun run = runMeshwright(
        {"-i", BENCH, "-e", "HOST1.PCI_1", "-o", "missing/bench.ktb", "-m", "sources"}, folder.path());
    EXPECT_EQ(run.status, 254);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error - cannot write the file missing/bench.ktb\n");
    EXPECT_FALSE(fileExists(folder.file("sources")));
}

// A run that fails on one output leaves every other output as it was: an older configuration
// file keeps its text, and no setup folder is begun.
TEST(ConfigurationOutput, AFailingOutputLeavesEveryOtherOutputAsItWas) {
    // One way a later output can fail after the configuration file could have been written.
    struct Case {
        const char* name;
        std::vector<std::string> extraArguments;
        std::string middlewareDir;
        std::vector<std::string> errorWords; // each appears in the error text
    };
    // The error words include the system's own error texts, such as "No such file or directory"
    // and "Not a directory", together with the application folder and the path that failed.
    const std::vector<Case> cases = {
        {"setup folder under a missing folder",
         {},
         "no/such/sources/",
         {"APP1", "no/such", "No such file or directory"}},
        {"setup folder is a plain file", {}, "plain", {"APP1", "plain", "Not a directory"}},
        {"setup folder under a plain file", {}, "plain/sources/", {"APP1", "plain", "Not a directory"}},
        {"memory report in a missing folder",
         {"-M", "missing/memory.vlmi"},
         "sources/",
         {"missing/memory.vlmi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // An older configuration file and a plain file are placed beforehand, and both must keep
        // their text after the failed run.
        writeText(folder.file("bench.ktb"), "older file\n");
        writeText(folder.file("plain"), "a file, not a folder\n");
        // -o names a file that can be written, so the failure comes only from -m, or from -M when
        // a case adds it.
        std::vector<std::string> arguments = {"-i", BENCH,       "-e", "HOST1.PCI_1",
                                              "-o", "bench.ktb", "-m", c.middlewareDir};
        arguments.insert(arguments.end(), c.extraArguments.begin(), c.extraArguments.end());
        ProgramRun run = runMeshwright(arguments, folder.path());
        EXPECT_EQ(run.status, 254);
        EXPECT_EQ(run.out, "");
        for (const std::string& word : c.errorWords)
            EXPECT_NE(run.err.find(word), std::string::npos) << word << " not in " << run.err;
        // The configuration file produced before the failure must not replace the older one.
        EXPECT_EQ(readFile(folder.file("bench.ktb")), "older file\n");
        EXPECT_EQ(readFile(folder.file("plain")), "a file, not a folder\n");
        // Neither a partial "no" folder nor a "sources" folder may be left. That includes the -M
        // case, whose -m folder is valid.
        EXPECT_FALSE(fileExists(folder.file("no")));
        EXPECT_FALSE(fileExists(folder.file("sources")));
        // Whatever writersLeftovers finds in the folder, such as files left half-written, must be
        // nothing.
        EXPECT_EQ(mwr_test::writersLeftovers(folder.path()), std::vector<std::string>());
    }
}

// Cabling that the links accept but that depends on which link wins is named on standard
// error, with the link that makes it doubtful; the run goes on as before.
TEST(ConfigurationOutput, DoubtfulCablingIsWarnedAboutAndTheRunGoesOn) {
    // Its first line must match the bench's last KOR_1 port text exactly. The replacement keeps
    // that line and adds a KOR_2 port after it.
    const std::string secondPort =
        "<PORT portName=\"KOR_1\" portType=\"KORVAN\" portPhyNum=\"0x1\"/>\n"
        "              <PORT portName=\"KOR_2\" portType=\"KORVAN\" portPhyNum=\"0x2\"/>";
    const std::string link = "<PORTS_LINK portName1=\"HOST1.PCI_1.KOR_1\" portName2=\"RACK1.LS_1.KOR_1\"/>";
    struct Case {
        const char* name;
        std::string extraLink;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"port in two links", "<PORTS_LINK portName1=\"RACK1.LS_1.KOR_2\" portName2=\"HOST1.PCI_1.KOR_1\"/>",
         "Warning : the port HOST1.PCI_1.KOR_1 is named in several links, the route paths depend "
         "on which one is used : HOST1.PCI_1.KOR_1 <-> RACK1.LS_1.KOR_1, RACK1.LS_1.KOR_2 <-> "
         "HOST1.PCI_1.KOR_1\n"
         "  at bench.xml, line 31: PORTS_LINK #2 between RACK1.LS_1.KOR_2 and HOST1.PCI_1.KOR_1\n"},
        {"port linked to itself",
         "<PORTS_LINK portName1=\"RACK1.LS_1.KOR_2\" portName2=\"RACK1.LS_1.KOR_2\"/>",
         "Warning : the port RACK1.LS_1.KOR_2 is linked to itself by the link RACK1.LS_1.KOR_2 <-> "
         "RACK1.LS_1.KOR_2\n"
         "  at bench.xml, line 31: PORTS_LINK #2 between RACK1.LS_1.KOR_2 and RACK1.LS_1.KOR_2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::string bench = readFile(BENCH);
        // rfind takes the last KOR_1 port in the bench, which the warnings expect to be the
        // RACK1.LS_1 card's port.
        const size_t lsPort = bench.rfind("<PORT portName=\"KOR_1\"");
        // The length replaced is only the first line of secondPort, up to its newline, so the
        // existing port is swapped for itself plus the new one.
        bench.replace(lsPort, secondPort.find('\n'), secondPort);
        bench.replace(bench.find(link), link.size(), link + "\n      " + c.extraLink);
        writeText(folder.file("bench.xml"), bench);
        ProgramRun run = runMeshwright({"-i", "bench.xml", "-e", "HOST1.PCI_1"}, folder.path());
        EXPECT_EQ(run.status, 0) << run.err;
        // Standard error holds exactly the warning and its location line, while the status stays 0
        // and the configuration file is still written.
        EXPECT_EQ(run.err, c.warning);
        EXPECT_TRUE(fileExists(folder.file("korvanConfiguration.ktb")));
    }
}

// A card whose configuration can only cross a card loaded after it (identifiers from the
// document) is named once on standard error, with the card's line; the run goes on.
TEST(ConfigurationOutput, ConfigurationThroughALaterCardIsWarnedAboutOnce) {
    TempFolder folder;
    writeText(folder.file("bench.xml"),
              readFile(KORVAN_SOURCE_DIR "/tests/configurator/driver/data/load_order.xml"));
    ProgramRun run = runMeshwright({"-i", "bench.xml", "-e", "HOST1.PCI_1"}, folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The warning appears once, with both cards' identifiers taken from the document and the line
    // of the card that is loaded first.
    EXPECT_EQ(run.err, "Warning : the configuration of the card RACK2.LS_1 (0x503) crosses the card "
                       "RACK1.LS_1 (0x505), which is loaded after it: the load stops there\n"
                       "  at bench.xml, line 33: card RACK2.LS_1\n");
    EXPECT_TRUE(fileExists(folder.file("korvanConfiguration.ktb")));
}

TEST(ConfigurationOutput, WellCabledBenchGivesNoWarning) {
    TempFolder folder;
    // The unchanged bench, with one link per port, must leave standard error empty.
    ProgramRun run = runMeshwright({"-i", BENCH, "-e", "HOST1.PCI_1"}, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}
