// --explore DIR: the regular run also writes the route map, the bench picture and the bench
// explorer page, changes none of its other outputs, and writes nothing when the run fails.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cli;

namespace {

const std::string EXAMPLE = KORVAN_SOURCE_DIR "/examples/bench/korvanConfiguration.xml";
// The line the run prints on standard output once the explorer is written; its path is
// ex/bench.html because withExplorer always passes the folder ex.
const std::string EXPLORER_WRITTEN = "The bench explorer can be found here : ex/bench.html\n";
// These paths are relative to the run's folder: a good run must leave each of them non-empty, and
// a failed run must leave none of them.
const char* const EXPLORER_FILES[] = {"ex/routes.json", "ex/bench.svg", "ex/bench.html"};

// A full run that writes bench.ktb and the sources under lynkware/. The entry point is a parameter
// so that FailedRunWritesNoExplorer can pass a card the bench lacks.
std::vector<std::string> regularRun(const std::string& entry) {
    return {"-i", EXAMPLE, "-e", entry, "-o", "bench.ktb", "-m", "lynkware/"};
}

// The vector is taken by value, so the caller's list stays as it was. The folder ex must directly
// follow --explore.
std::vector<std::string> withExplorer(std::vector<std::string> arguments) {
    arguments.push_back("--explore");
    arguments.push_back("ex");
    return arguments;
}

} // namespace

TEST(Explore, WritesTheExplorerLastAndLeavesTheOtherOutputsAsTheyAre) {
    TempFolder plain, explored;
    ProgramRun without = runMeshwright(regularRun("HOST1.PCI_1"), plain.path());
    ProgramRun with = runMeshwright(withExplorer(regularRun("HOST1.PCI_1")), explored.path());
    ASSERT_EQ(with.status, 0) << with.err;
    // The example's ARINC 429 ports numbered 4 are warned about, the same with the explorer.
    EXPECT_EQ(with.err, without.err);
    // The explorer line must come just before the final line. Cut RUN_DONE off the end of the
    // plain run's output, then add EXPLORER_WRITTEN and RUN_DONE back. This only works because the
    // plain output ends with RUN_DONE.
    EXPECT_EQ(with.out,
              without.out.substr(0, without.out.size() - RUN_DONE.size()) + EXPLORER_WRITTEN + RUN_DONE);
    EXPECT_EQ(readFile(explored.file("bench.ktb")), readFile(plain.file("bench.ktb")));
    EXPECT_EQ(readFile(explored.file("lynkware/FLIGHT_CTRL/lynkwrSetup.c")),
              readFile(plain.file("lynkware/FLIGHT_CTRL/lynkwrSetup.c")));
    for (const char* file : EXPLORER_FILES)
        EXPECT_FALSE(readFile(explored.file(file)).empty()) << file;
}

TEST(Explore, WithoutEntryPointMapsTheBenchAndItsWarning) {
    TempFolder folder;
    // Without -e, no ktb is written, but the explorer still is. The route map then holds the
    // missing-entry warning and an empty list of sections.
    ProgramRun run = runMeshwright(withExplorer({"-i", EXAMPLE}), folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(EXPLORER_WRITTEN), std::string::npos);
    EXPECT_FALSE(fileExists(folder.file("korvanConfiguration.ktb")));
    const std::string map = readFile(folder.file("ex/routes.json"));
    // Inside the JSON string, the quotes around -e appear escaped as \".
    EXPECT_NE(map.find("\"warnings\":[\"Warning : the \\\"-e\\\" option is not filled"), std::string::npos);
    EXPECT_NE(map.find("\"sections\":[]"), std::string::npos);
}

TEST(Explore, FailedRunWritesNoExplorer) {
    TempFolder folder;
    ProgramRun run = runMeshwright(withExplorer(regularRun("HOST1.NO_SUCH_CARD")), folder.path());
    EXPECT_NE(run.status, 0);
    for (const char* file : EXPLORER_FILES)
        EXPECT_FALSE(fileExists(folder.file(file))) << file;
}

TEST(Explore, MissingFolderIsAUsageError) {
    TempFolder folder;
    // --explore as the last argument, with no folder after it, gives status 3 and the full usage
    // text on standard output.
    ProgramRun run = runMeshwright({"-i", EXAMPLE, "--explore"}, folder.path());
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, USAGE_TEXT);
}
