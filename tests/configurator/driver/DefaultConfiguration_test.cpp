// The -d mode: the default configuration of a card generation, written without a document.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace cli;

namespace {
// These are the same section markers as in a regular run's configuration file.
const std::string FLASH_RAM_INIT = "// FLASH RAM INIT\n";
const std::string FLASH_NVM = "// FLASH NVM\n";
} // namespace

TEST(DefaultConfiguration, WritesOneTextForAllThreeConfigurations) {
    TempFolder folder;
    // The kind is accepted in lower or upper case, and standard output repeats it as given.
    for (const std::string kind : {"tandrel", "LUMISEL"}) {
        ProgramRun run = runMeshwright({"-d", kind, "-o", "default.ktb", "-x", "s.xsd"}, folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "The ktb file can be found here : default.ktb\nDefault " + kind +
                               " configuration has been generated successfuly.\n");
        // -x is ignored when -d is given, so no schema file appears.
        EXPECT_FALSE(fileExists(folder.file("s.xsd"))); // -d wins over -x
        const std::string ktb = readFile(folder.file("default.ktb"));
        size_t init = ktb.find(FLASH_RAM_INIT), nvm = ktb.find(FLASH_NVM);
        ASSERT_NE(init, std::string::npos);
        ASSERT_NE(nvm, std::string::npos);
        const std::string ram = ktb.substr(0, init);
        EXPECT_FALSE(ram.empty());
        // The flash RAM init and flash NVM parts must both equal the RAM part, which is not empty.
        EXPECT_EQ(ktb.substr(init + FLASH_RAM_INIT.size(), nvm - init - FLASH_RAM_INIT.size()), ram);
        EXPECT_EQ(ktb.substr(nvm + FLASH_NVM.size()), ram);
    }
}

TEST(DefaultConfiguration, DefaultPathAndUnknownKind) {
    TempFolder folder;
    // Without -o, the file is korvanDefaultConfiguration.ktb in the working folder.
    ProgramRun run = runMeshwright({"-d", "tandrel"}, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fileExists(folder.file("korvanDefaultConfiguration.ktb")));

    // An unknown kind gives status 254 and only an error line, and no file is made.
    run = runMeshwright({"-d", "Lumisel2", "-o", "bad.ktb"}, folder.path());
    EXPECT_EQ(run.status, 254);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ktb type not known, choices available are lumisel or tandrel\n");
    EXPECT_FALSE(fileExists(folder.file("bad.ktb")));
}
