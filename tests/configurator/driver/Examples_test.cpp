// The policing example a user starts from runs through the check; the main example bench,
// whose switch port KOR_3 receives two routes, is refused by the check's rule, which names
// that port and its routes.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace cli;

namespace {
const std::string EXAMPLES = KORVAN_SOURCE_DIR "/examples/";
const std::string CONSTRAINT = EXAMPLES + "policing/korvanConstraint.xml";
const std::string SWITCH_HEADING = "Policing for SWITCH1.BS_1\n";
const std::string RX_TITLE = "*********** RX ***********\n";
const std::string TX_TITLE = "*********** TX ***********\n";

struct PolicingCase {
    std::string bench;
    int status;
    std::string err;
    std::string reportStart;
    bool reportHasTx;
};
} // namespace

TEST(Examples, PolicingCheckOnTheExampleBenches) {
    const std::vector<PolicingCase> cases = {
        {"policing/korvanConfiguration.xml", 0, "", SWITCH_HEADING + RX_TITLE, true},
        {"bench/korvanConfiguration.xml", 254,
         "Error: More than one route can't calculate policing!\n"
         "  at " +
             EXAMPLES +
             "bench/korvanConfiguration.xml, line 70: port SWITCH1.BS_1.KOR_3, which "
             "receives status report to HOST1.PCI_1.KOR_1, overseer order to HOST1.PCI_1\n",
         SWITCH_HEADING + RX_TITLE, false},
    };
    for (const PolicingCase& c : cases) {
        SCOPED_TRACE(c.bench);
        TempFolder folder;
        ProgramRun run =
            runMeshwright({"-i", EXAMPLES + c.bench, "-c", "policing.pol", "-cc", CONSTRAINT}, folder.path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        const std::string report = readFile(folder.file("policing.pol"));
        EXPECT_EQ(report.rfind(c.reportStart, 0), 0u) << report;
        EXPECT_EQ(report.find(TX_TITLE) != std::string::npos, c.reportHasTx) << report;
    }
}

// The figures the reports guide quotes for the policing example.
TEST(Examples, MemoryReportOfThePolicingExample) {
    TempFolder folder;
    ProgramRun run = runMeshwright({"-i", EXAMPLES + "policing/korvanConfiguration.xml", "-M", "memory.vlmi"},
                                   folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(folder.file("memory.vlmi"))
                  .rfind("HOST1.PCI_1\n"
                         "\tNumber of trafic routes : \t\t2 (+ configuration routes)\n"
                         "\tSize of the routes in page number : \t580\n"
                         "\tSize of the routes in KB : \t \t19\n",
                         0),
              0u);
}
