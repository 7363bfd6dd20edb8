// The regular run with an entry point: the configuration file and the middleware sources.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace cli;

namespace {

// The bench path is built by pasting the KORVAN_SOURCE_DIR string literal in front of it at
// compile time. Every run executes inside a temporary folder, so a relative path would not resolve
// there.
const std::string BENCH = KORVAN_SOURCE_DIR "/tests/configurator/cli/data/two_cards.xml";
// The two markers split a configuration file into three sections: the RAM text before
// FLASH_RAM_INIT, the flash RAM initialisation text between the markers, and the flash NVM text
// after FLASH_NVM.
const std::string FLASH_RAM_INIT = "// FLASH RAM INIT\n";
const std::string FLASH_NVM = "// FLASH NVM\n";

// The RAM, flash RAM initialisation and flash NVM texts of a configuration file.
std::array<std::string, 3> sectionsOf(const std::string& ktb) {
    // Only the first occurrence of each marker counts. A later repeat of a marker stays inside the
    // section text.
    size_t init = ktb.find(FLASH_RAM_INIT), nvm = ktb.find(FLASH_NVM);
    EXPECT_NE(init, std::string::npos);
    EXPECT_NE(nvm, std::string::npos);
    // A missing marker, or an NVM marker placed before the INIT marker, gives three empty strings
    // instead of calling substr with bad offsets. The failure is already recorded by the EXPECT_NE
    // checks above.
    if (init == std::string::npos || nvm == std::string::npos || nvm < init)
        return {};
    // The marker texts are left out of every section. For example, "R// FLASH RAM INIT\nI// FLASH
    // NVM\nN" gives init=1, initText=19 and nvm=20, and so yields "R", "I" and "N".
    size_t initText = init + FLASH_RAM_INIT.size();
    return {ktb.substr(0, init), ktb.substr(initText, nvm - initText),
            ktb.substr(nvm + FLASH_NVM.size())};
}

} // namespace

TEST(ConfigurationOutput, WritesTheFileAndTheSources) {
    TempFolder folder;
    ProgramRun run = runMeshwright({"-i", BENCH, "-e", "HOST1.PCI_1", "-o", "bench.ktb", "-m",
                                    "sources/"},
                                   folder.path());
    // ASSERT rather than EXPECT: on a failed run the files below do not exist, so the test stops
    // here and prints stderr.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "The ktb file can be found here : bench.ktb\n"
                       "The lynkwr setup files can be found here : sources/\n"
                       "Congrats, everything ended well, thanks for using the meshwright\n");
    EXPECT_EQ(run.err, "");
    std::array<std::string, 3> sections = sectionsOf(readFile(folder.file("bench.ktb")));
    // rfind(prefix, 0) == 0 is a starts-with test. Each of the three sections must open with the
    // same base station header line.
    for (const std::string& section : sections)
        EXPECT_EQ(section.rfind("// INIT BASE STATION 0x500 KorvanPCI\n", 0), 0u);
    EXPECT_TRUE(fileExists(folder.file("sources/APP1/lynkwrSetup.c")));
}

TEST(ConfigurationOutput, DefaultPathsOfTheFileAndTheSources) {
    TempFolder folder;
    // With neither -o nor -m, the file goes to korvanConfiguration.ktb and the sources go under
    // lynkware/ in the working folder.
    ProgramRun run = runMeshwright({"-i", BENCH, "-e", "HOST1.PCI_1"}, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fileExists(folder.file("korvanConfiguration.ktb")));
    EXPECT_TRUE(fileExists(folder.file("lynkware/APP1/Makefile")));
}

TEST(ConfigurationOutput, SilencingResponsesLeavesTheFlashNvmConfigurationAlone) {
    TempFolder folder;
    ASSERT_EQ(runMeshwright({"-i", BENCH, "-e", "HOST1.PCI_1", "-o", "with.ktb"}, folder.path())
                  .status,
              0);
    // This run differs from the previous one only by -z. The RAM and flash RAM init sections must
    // change, while the flash NVM section stays byte for byte the same.
    ASSERT_EQ(runMeshwright({"-z", "-i", BENCH, "-e", "HOST1.PCI_1", "-o", "without.ktb"},
                            folder.path())
                  .status,
              0);
    std::array<std::string, 3> with = sectionsOf(readFile(folder.file("with.ktb")));
    std::array<std::string, 3> without = sectionsOf(readFile(folder.file("without.ktb")));
    EXPECT_NE(with[0], without[0]);
    EXPECT_NE(with[1], without[1]);
    EXPECT_EQ(with[2], without[2]);
}

TEST(ConfigurationOutput, AnUnwritableFileStopsTheRunBeforeTheSources) {
    TempFolder folder;
    ProgramRun run = runMeshwright({"-i", BENCH, "-e", "HOST1.PCI_1", "-o", "missing/bench.ktb",
                                    "-m", "sources"},
                                   folder.path());
    // The folder "missing" is not created by the program, so opening the file fails. The run then
    // ends with status 254 and prints nothing on stdout.
    EXPECT_EQ(run.status, 254);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error - cannot write the file missing/bench.ktb\n");
    // The sources folder is absent, which shows that the configuration file is written before any
    // source generation starts.
    EXPECT_FALSE(fileExists(folder.file("sources")));
}
