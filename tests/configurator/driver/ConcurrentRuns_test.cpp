// Two runs of two benches started at once, writing into one folder: both end well, and the
// folder holds the files of one of them, each whole, with no temporary or lock left behind.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace cli;

namespace {

const std::string BENCH = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/error_order.xml";

// A second bench whose configuration file and sources differ from the first's.
std::string otherBench() {
    std::string bench = readFile(BENCH);
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"arinc825_id=\"0x124\"", "arinc825_id=\"0x125\""},
                                                          {"payloadSize=\"0x2D\"", "payloadSize=\"0x2E\""}})
        bench.replace(bench.find(from), from.size(), to);
    return bench;
}

std::vector<std::string> runArguments(const std::string& bench, const std::string& output) {
    return {"-i", bench,
            "-e", "HOST1.PCI_1",
            "-o", output + "/bench.ktb",
            "-m", output + "/lynkware",
            "-M", output + "/memory.vlmi"};
}

} // namespace

TEST(ConcurrentRuns, TwoRunsIntoOneFolderLeaveOneRunsFiles) {
    TempFolder work;
    writeText(work.file("a.xml"), readFile(BENCH));
    writeText(work.file("b.xml"), otherBench());
    TempFolder aloneA;
    TempFolder aloneB;
    ASSERT_EQ(runMeshwright(runArguments(work.file("a.xml"), aloneA.path()), aloneA.path()).status, 0);
    ASSERT_EQ(runMeshwright(runArguments(work.file("b.xml"), aloneB.path()), aloneB.path()).status, 0);
    const std::map<std::string, std::string> filesA = mwr_test::readTree(aloneA.path());
    const std::map<std::string, std::string> filesB = mwr_test::readTree(aloneB.path());
    ASSERT_NE(filesA.at("bench.ktb"), filesB.at("bench.ktb"));
    ASSERT_NE(filesA.at("lynkware/APP1/lynkwrDefine.h"), filesB.at("lynkware/APP1/lynkwrDefine.h"));

    // Several rounds, so that the two runs' writing overlaps in some of them.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder output;
        TempFolder cwdA;
        TempFolder cwdB;
        ProgramRun runA;
        ProgramRun runB;
        std::thread first(
            [&] { runA = runMeshwright(runArguments(work.file("a.xml"), output.path()), cwdA.path()); });
        std::thread second(
            [&] { runB = runMeshwright(runArguments(work.file("b.xml"), output.path()), cwdB.path()); });
        first.join();
        second.join();
        EXPECT_EQ(runA.status, 0) << runA.err;
        EXPECT_EQ(runB.status, 0) << runB.err;
        const std::map<std::string, std::string> files = mwr_test::readTree(output.path());
        EXPECT_TRUE(files == filesA || files == filesB) << "the folder mixes the two runs' files";
        EXPECT_EQ(mwr_test::writersLeftovers(output.path()), std::vector<std::string>());
    }
}
