// The regular run on the bundled example bench and on small variants of it.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cli;

namespace {

// The bundled example bench. writeBench copies it into each test's folder, so the source tree is
// never written to.
const std::string EXAMPLE = KORVAN_SOURCE_DIR "/examples/bench/korvanConfiguration.xml";

// The example bench, with one text replaced, as bench.xml of the folder.
std::string writeBench(const TempFolder& folder, const std::string& from = "", const std::string& to = "") {
    // The file is read again on each call, so every folder gets its own copy with at most one
    // change.
    std::string bench = readFile(EXAMPLE);
    if (!from.empty()) {
        size_t at = bench.find(from);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions that
        // return void. A missing text is recorded as a failure, and the bench is then written
        // unchanged.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            bench.replace(at, from.size(), to);
    }
    writeText(folder.file("bench.xml"), bench);
    // The name is relative. It resolves inside the folder because runMeshwright changes into the
    // folder before starting the program.
    return "bench.xml";
}

} // namespace

// Without -e the run only warns and ends with status 0. The default ktb path and the default
// lynkware folder both stay absent.
TEST(RegularRun, WithoutEntryPointReadsTheBenchAndWritesNothing) {
    TempFolder folder;
    ProgramRun run = runMeshwright({"-i", writeBench(folder)}, folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, NO_ENTRY_WARNING + RUN_DONE);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(fileExists(folder.file("korvanConfiguration.ktb")));
    EXPECT_FALSE(fileExists(folder.file("lynkware")));
}

TEST(RegularRun, ProgressLinesOnlyInVerboseMode) {
    TempFolder folder;
    const std::string bench = writeBench(folder);
    // The first progress line of the verbose mode, used as a marker of verbose output.
    const std::string progress = " =================== Fill equipments ======================= \n";
    ProgramRun quiet = runMeshwright({"-i", bench}, folder.path());
    ProgramRun verbose = runMeshwright({"-V", "-i", bench}, folder.path());
    EXPECT_EQ(quiet.out.find(progress), std::string::npos);
    EXPECT_EQ(verbose.status, 0) << verbose.err;
    // In a verbose run, the missing-entry warning comes first and this progress line follows it
    // directly. The run still ends with RUN_DONE.
    EXPECT_EQ(verbose.out.rfind(NO_ENTRY_WARNING + progress, 0), 0u);
    EXPECT_EQ(verbose.out.substr(verbose.out.size() - RUN_DONE.size()), RUN_DONE);
}

TEST(RegularRun, InputErrorsStopTheRunWithTheirStatus) {
    struct Case {
        std::string label, from, to;
        int status;
        std::string
            err; // whole text with its context line, or the read-error header alone for schema failures
    };
    // Status 255 means the document could not be read or did not validate against the schema.
    // Status 254 means it read fine but names an application or port that does not exist. The
    // context line then gives the file, line and route.
    const std::vector<Case> cases = {
        {"schema", "<APPLICATIONS_LIST>", "<APPLICATION_LIST>", 255, READ_ERROR_HEADER},
        {"consumer", "consumerAppName=\"FLIGHT_CTRL\"", "consumerAppName=\"NOBODY\"", 254,
         "Error checkAppName no app found with the name NOBODY\n"
         "  at bench.xml, line 105: TRAFFIC_ROUTE #1 from AVIONICS.ADC.AFDX_A to HOST1.PCI_1.PCI_0\n"},
        {"receiver", "receiverPortName=\"HOST1.PCI_1.PCI_0\"", "receiverPortName=\"HOST1.PCI_1.NOPORT\"", 254,
         "Error checkName no port found HOST1/PCI_1/NOPORT\n"
         "  at bench.xml, line 105: TRAFFIC_ROUTE #1 from AVIONICS.ADC.AFDX_A to HOST1.PCI_1.NOPORT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        ProgramRun run = runMeshwright(
            {"-i", writeBench(folder, c.from, c.to), "-e", "HOST1.PCI_1", "-o", "out.ktb", "-m", "lw"},
            folder.path());
        EXPECT_EQ(run.status, c.status);
        // Standard output stays empty, because the failure comes before any "can be found here"
        // line and before RUN_DONE.
        EXPECT_EQ(run.out, "");
        // Comparing the expected text with the header is what selects the prefix check for the
        // schema case.
        if (c.err == READ_ERROR_HEADER)
            EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        else
            EXPECT_EQ(run.err, c.err);
        // A failing input leaves no configuration file and no sources.
        EXPECT_FALSE(fileExists(folder.file("out.ktb")));
        EXPECT_FALSE(fileExists(folder.file("lw")));
    }
}

// A document that does not exist fails the same way as a schema failure: status 255, with the
// read-error header first on standard error.
TEST(RegularRun, AMissingDocumentIsAReadError) {
    TempFolder folder;
    ProgramRun run = runMeshwright({"-i", "absent.xml", "-e", "HOST1.PCI_1"}, folder.path());
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(READ_ERROR_HEADER, 0), 0u) << run.err;
}

TEST(RegularRun, TheExampleBenchGivesItsConfigurationAndSources) {
    TempFolder folder;
    // With -e but no -o or -m, the defaults ./korvanConfiguration.ktb and ./lynkware/ are used,
    // both relative to the folder.
    ProgramRun run = runMeshwright({"-i", writeBench(folder), "-e", "HOST1.PCI_1"}, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "The ktb file can be found here : ./korvanConfiguration.ktb\n"
                       "The lynkwr setup files can be found here : ./lynkware/\n" +
                           RUN_DONE);
    const std::string ktb = readFile(folder.file("korvanConfiguration.ktb"));
    // The markers show that the three configurations were joined, the way assembleKtb joins them.
    EXPECT_NE(ktb.find("\n// FLASH RAM INIT\n"), std::string::npos);
    EXPECT_NE(ktb.find("\n// FLASH NVM\n"), std::string::npos);
    // The sources get a folder named after the application, here FLIGHT_CTRL.
    EXPECT_TRUE(fileExists(folder.file("lynkware/FLIGHT_CTRL")));
}

// A verbose run builds the three configurations one after the other; a quiet one builds them
// side by side, and without -z builds the RAM one once to serve as the flash NVM one too. The
// files they write are the same, byte for byte, with and without -z.
TEST(RegularRun, VerboseAndQuietRunsWriteTheSameFiles) {
    // The comparison is run twice: once with no extra option, and once with -z added after the
    // shared arguments.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"-z"}}) {
        SCOPED_TRACE(options.empty() ? "answering memory-map reads" : "-z");
        TempFolder quiet;
        TempFolder verbose;
        std::vector<std::string> arguments = {"-e", "HOST1.PCI_1", "-m", "lynkware/"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<std::string> quietArguments = {"-i", writeBench(quiet)};
        std::vector<std::string> verboseArguments = {"-V", "-i", writeBench(verbose)};
        quietArguments.insert(quietArguments.end(), arguments.begin(), arguments.end());
        verboseArguments.insert(verboseArguments.end(), arguments.begin(), arguments.end());
        // ASSERT ends the test if either run fails, so no one compares files that were never
        // written.
        ASSERT_EQ(runMeshwright(quietArguments, quiet.path()).status, 0);
        ASSERT_EQ(runMeshwright(verboseArguments, verbose.path()).status, 0);
        EXPECT_EQ(readFile(quiet.file("korvanConfiguration.ktb")),
                  readFile(verbose.file("korvanConfiguration.ktb")));
        // The whole lynkware tree is compared, not a single file, so a missing or extra source
        // also shows up.
        EXPECT_EQ(mwr_test::readTree(quiet.file("lynkware")), mwr_test::readTree(verbose.file("lynkware")));
    }
}
