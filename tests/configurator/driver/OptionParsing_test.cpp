// How each option lands in the driver's settings, read without running the program.
#include "driver/CommandLine.h"
#include "driver/EntryPoint.h"
#include "driver/KtbAssembly.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mwr;

// With no arguments, every setting takes its default. Of the flags checked here, response is the
// only one that starts on.
TEST(OptionParsing, DefaultsWithoutArguments) {
    CommandLine line = parseCommandLine({});
    ASSERT_EQ(line.action, CommandLine::RUN);
    const DriverSettings& s = line.settings;
    EXPECT_EQ(s.inputPath, "./xml/korvanConfiguration.xml");
    EXPECT_EQ(s.ktbPath, "./korvanConfiguration.ktb");
    EXPECT_EQ(s.defaultKtbPath, "./korvanDefaultConfiguration.ktb");
    EXPECT_EQ(s.schemaPath, "./korvanConfiguratorSchema.xsd");
    EXPECT_EQ(s.middlewareDir, "./lynkware/");
    EXPECT_EQ(s.memoryReportPath, "./output_memory.vlmi");
    EXPECT_EQ(s.policingReportPath, "./output_policing.pol");
    EXPECT_EQ(s.entryPoint, "");
    EXPECT_EQ(s.defaultKind, "tandrel");
    EXPECT_EQ(s.constraintPath, "./xml/korvanConstraint.xml");
    EXPECT_FALSE(s.memoryReportWanted || s.policingWanted || s.entryPointGiven || s.defaultWanted ||
                 s.schemaWanted || s.verbose);
    EXPECT_TRUE(s.response);
}

// Each option is given once. A single -o sets both ktbPath and defaultKtbPath. -z turns response
// off rather than turning a flag on.
TEST(OptionParsing, EachOptionSetsItsValueAndFlag) {
    CommandLine line =
        parseCommandLine({"-M", "m.vlmi", "-i", "in.xml",  "-o", "out.ktb", "-m",  "dir",   "-e", "E.C", "-z",
                          "-x", "s.xsd",  "-d", "lumisel", "-c", "p.pol",   "-cc", "c.xml", "-V"});
    ASSERT_EQ(line.action, CommandLine::RUN);
    const DriverSettings& s = line.settings;
    EXPECT_EQ(s.memoryReportPath, "m.vlmi");
    EXPECT_EQ(s.inputPath, "in.xml");
    EXPECT_EQ(s.ktbPath, "out.ktb");
    EXPECT_EQ(s.defaultKtbPath, "out.ktb");
    EXPECT_EQ(s.middlewareDir, "dir");
    EXPECT_EQ(s.entryPoint, "E.C");
    EXPECT_EQ(s.schemaPath, "s.xsd");
    EXPECT_EQ(s.defaultKind, "lumisel");
    EXPECT_EQ(s.policingReportPath, "p.pol");
    EXPECT_EQ(s.constraintPath, "c.xml");
    EXPECT_TRUE(s.memoryReportWanted && s.policingWanted && s.entryPointGiven && s.defaultWanted &&
                s.schemaWanted && s.verbose);
    EXPECT_FALSE(s.response);
}

// "-input" is read as -i and "-output" as -o. When the same option is repeated, the later value
// wins, so both ktb paths end up as second.ktb.
TEST(OptionParsing, OptionsAreKnownByTheirSecondCharacter) {
    CommandLine line = parseCommandLine(
        {"-input", "a.xml", "-ccx", "p.pol", "-cc", "c.xml", "-o", "first.ktb", "-output", "second.ktb"});
    ASSERT_EQ(line.action, CommandLine::RUN);
    EXPECT_EQ(line.settings.inputPath, "a.xml");
    // "-ccx" is not "-cc": it is the policing option.
    EXPECT_EQ(line.settings.policingReportPath, "p.pol");
    EXPECT_TRUE(line.settings.policingWanted);
    EXPECT_EQ(line.settings.constraintPath, "c.xml");
    EXPECT_EQ(line.settings.ktbPath, "second.ktb");
    EXPECT_EQ(line.settings.defaultKtbPath, "second.ktb");
}

// The first action found decides the result: -v shows the version before the unknown -q is
// reached, while -q read first is a usage error, and -h stops the reading. A value that looks like
// an option is still taken as a value after -i and -cc. After -M it gives a usage error, and -c
// with no value at all is a usage error too.
TEST(OptionParsing, ActionsStopTheReading) {
    struct Case {
        std::vector<std::string> arguments;
        CommandLine::Action action;
    };
    const std::vector<Case> cases = {
        {{"-v", "-q"}, CommandLine::SHOW_VERSION},
        {{"-q", "-v"}, CommandLine::USAGE_ERROR},
        {{"-h", "-v"}, CommandLine::SHOW_HELP},
        {{"-i", "-v"}, CommandLine::RUN}, // -v is the input document here
        {{"-cc", "-h"}, CommandLine::RUN},
        {{"-M", "-h"}, CommandLine::USAGE_ERROR},
        {{"-c"}, CommandLine::USAGE_ERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCommandLine(c.arguments).action, c.action) << c.arguments.front();
}

// An entry point needs both an equipment and a card. A trailing dot is accepted and leaves the
// port empty. One part alone, or a third part, throws mwr_text_exception.
TEST(EntryPointValue, SplitsIntoEquipmentAndCard) {
    EXPECT_EQ(parseEntryPoint("HOST1.PCI_1"), PathName("HOST1", "PCI_1", ""));
    EXPECT_EQ(parseEntryPoint("HOST1.PCI_1."), PathName("HOST1", "PCI_1", ""));
    EXPECT_THROW(parseEntryPoint("HOST1"), mwr::mwr_text_exception);
    EXPECT_THROW(parseEntryPoint("HOST1.PCI_1.PORT"), mwr::mwr_text_exception);
}

TEST(KtbAssembly, ThreeConfigurationsBetweenTheirMarkers) {
    // The three texts keep their order (RAM, flash RAM init, flash NVM), with one marker line
    // before the second and one before the third.
    EXPECT_EQ(assembleKtb("ram\n", "init\n", "nvm\n"), "ram\n// FLASH RAM INIT\ninit\n// FLASH NVM\nnvm\n");
}
