// --timing and --wopanets on the example bench, as a user runs them: its routes without BAG
// leave ports unbounded, each warned about once on standard error, and both files written.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace cli;

namespace {

const std::string EXAMPLE = KORVAN_SOURCE_DIR "/examples/bench/korvanConfiguration.xml";

TEST(TimingRun, WritesTheTableAndTheExportAndWarnsOfUnboundedPorts) {
    TempFolder folder;
    ProgramRun run = runMeshwright({"-i", EXAMPLE, "--timing", "timing.csv", "--wopanets",
                                    "bench.wopanets.xml", "--timing-latency", "8"},
                                   folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, NO_ENTRY_WARNING + "The timing file can be found here : timing.csv\n" +
                           "The WOPANets file can be found here : bench.wopanets.xml\n" + RUN_DONE);
    EXPECT_NE(
        run.err.find("Warning : port HOST1.PCI_1.KOR_1 has no delay bound: port HOST1.PCI_1.KOR_1 carries "
                     "route 0x1003 (TRAFFIC_ROUTE #3), which has no BAG\n"),
        std::string::npos)
        << run.err;
    const std::string table = readFile(folder.file("timing.csv"));
    EXPECT_EQ(table.rfind("route,name,receiver,boundUs,bagMs,largestDelayPort\n", 0), 0u);
    EXPECT_NE(table.find("\nport,loadPercent,delayUs\n"), std::string::npos);
    const std::string xml = readFile(folder.file("bench.wopanets.xml"));
    EXPECT_NE(
        xml.find("<switch name=\"SWITCH1.BS_1\" service-policy=\"FIRST_IN_FIRST_OUT\" tech-latency=\"8\""),
        std::string::npos);
    EXPECT_NE(xml.find("<flow name=\"0x1001\" source=\"AVIONICS.ADC\""), std::string::npos) << xml;
}

} // namespace
