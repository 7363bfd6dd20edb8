#include "support/ThrownText.h"
#include "Constraints.h"
#include "support/CardBench.h"
#include "support/TempFolder.h"

#include "model/FileHelpers.h"
#include "tables/PolicingCheck.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

namespace mwr {
namespace {

using mwr_test::CardBench;
using test::constraintDocument;

const char* const MORE_THAN_ONE_ROUTE = "Error: More than one route can't calculate policing!";

// Runs the check; returns the error text, empty when none.
std::string runCheck(System& system, const std::string& constraints, const std::string& path) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(constraints.c_str());
    return mwr_test::thrownText([&] { check_system(system, document, path); });
}

// Two switch cards and a host card, which the check leaves out.
// SW1/BS_A: route 0x1001 (64 bytes, interframe 12, bandwidth 8) arrives on ETH_1 (1G) and
// leaves by ETH_2 (100M); a configuration route from the ARM port is not policed.
// SW2/BS_B: route 0x1002 (100 bytes, 12, bandwidth 0.5) goes from ETH_1 to the 10G
// backbone BB_2, route 0x1003 (200 bytes, 8, bandwidth 2) from BB_2 to ETH_1.
struct TwoSwitchBench : CardBench {
    TwoSwitchBench() {
        Card& host = addCard("HOST", "PCI_1", "KorvanPCI");
        Port& hostEth = addPort(host, "ETH_1", e_port_type::ETH, 1);
        Card& a = addCard("SW1", "BS_A", "KorvanBS");
        Port& a1 = addPort(a, "ETH_1", e_port_type::ETH, 1, PortSpeed::SPEED_1G);
        Port& a2 = addPort(a, "ETH_2", e_port_type::ETH, 2, PortSpeed::SPEED_100M);
        Port& a3 = addPort(a, "ARM_3", e_port_type::ARM, 3);
        Card& b = addCard("SW2", "BS_B", "KorvanBS");
        Port& b1 = addPort(b, "ETH_1", e_port_type::ETH, 1, PortSpeed::SPEED_1G);
        Port& b2 = addPort(b, "BB_2", e_port_type::KORVAN, 2, PortSpeed::SPEED_10G, true);

        Route& r1 = addRoute(0x1001, 64, 12, 8);
        forward(r1, hostEth);
        forward(r1, a1, {&a2});
        Route& config = addRoute(0x501, 0);
        config.isConfigRoute = true;
        forward(config, a3, {&a1});
        forward(addRoute(0x1002, 100, 12, 0.5f), b1, {&b2});
        forward(addRoute(0x1003, 200, 8, 2), b2, {&b1});
    }
};

// Worked by hand from the card constants of constraintDocument (RX: RLDRAM3, access times
// 10 + 20, line block 8; TX access times 10 + 20; EncapsSize 2, Interframe 12, clock 5).
// BS_A RX: write 608 x 1 / 8 = 76, read (2 + 12 + 2) x 5 = 80, unit ratio 80 / 76; the
// backbone write 3 x 6.4 x 4 + 26 = 102.8 is the longest; corrected 1.05263 x 80 / 76;
// FIFO (30 + 8) x 102.8 / 76 = 51.4, truncated to 51, over 102.8.
// BS_A TX: ETH_2 writes 608 x 10 / 8 = 760, reads 5 x 4 + 30 = 50: 50 / 760.
// BS_B RX: ETH_1 writes 896 x 2 = 1792, reads (4 + 12 + 2) x 5 = 90; the backbone's
// shortest frame 200 gives 7 + 3 = 10 units and holds (10 + 5) x 10 = 150: cumulated
// 90 / 1792 + 150 / 1792, bus wait 240, corrected 0.133929 x 240 / 1792; FIFO
// (30 + 8 x 2) + (30 + 8 x 3) = 100 over 1792.
// BS_B TX: ETH_1 writes 1664 x 0.5 = 832 and reads 5 x 4 x 3 + 30 = 90; the backbone slot
// is (9 + 24) x 6.4 = 211.2 and its read 3 x 4 x 10 + 30 = 150:
// (90 + 832 / 211.2 x 150) / 832.
const char* const TWO_SWITCH_REPORT = "Policing for SW1.BS_A\n"
                                      "*********** RX ***********\n"
                                      "======= Port ETH_1 =========\n"
                                      "Cumulated Ratio = 1.05263 ------------> not OK \n"
                                      "correctedRatio = 1.10803 ------------> not OK \n"
                                      "======= Port ETH_2 =========\n"
                                      "Cumulated Ratio = 1.05263 ------------> not OK \n"
                                      "correctedRatio = 0\n"
                                      "RLDRAM BsWrObjFIFO = 0.496109\n"
                                      "**************************\n"
                                      "*********** TX ***********\n"
                                      "maxTxTime = 760\n"
                                      "RLDRAM TX Charge Ratio = 0.0657895\n"
                                      "**************************\n"
                                      "Policing for SW2.BS_B\n"
                                      "*********** RX ***********\n"
                                      "======= Port ETH_1 =========\n"
                                      "Cumulated Ratio = 0.133929\n"
                                      "correctedRatio = 0.0179369\n"
                                      "======= Port BB_2 =========\n"
                                      "Cumulated Ratio = 0.133929\n"
                                      "correctedRatio = 0.0179369\n"
                                      "RLDRAM BsWrObjFIFO = 0.0558036\n"
                                      "**************************\n"
                                      "*********** TX ***********\n"
                                      "maxTxTime = 832\n"
                                      "RLDRAM TX Charge Ratio = 0.8184\n"
                                      "**************************\n";

TEST(PolicingTest, TwoSwitchCardsReportLineForLine) {
    TwoSwitchBench bench;
    const mwr_test::TempFolder folder;
    const std::string path = folder.file("report.pol");
    // The transmission Type is checked, the reception Type labels both sections.
    EXPECT_EQ(runCheck(bench.system, constraintDocument("DDR3", "RLDRAM3"), path), "");
    EXPECT_EQ(readFullFile(path), TWO_SWITCH_REPORT);
    // A second run starts from empty route lists and an empty report.
    EXPECT_EQ(runCheck(bench.system, constraintDocument("DDR3", "RLDRAM3"), path), "");
    EXPECT_EQ(readFullFile(path), TWO_SWITCH_REPORT);
}

TEST(PolicingTest, RoutesGoToThePortsTheyArriveOnAndLeaveBy) {
    TwoSwitchBench bench;
    Card& a = *bench.system.findEquipment("SW1")->findCard("BS_A");
    Port& a1 = *a.findPort("ETH_1");
    Port& a2 = *a.findPort("ETH_2");
    Port& a3 = *a.findPort("ARM_3");
    // A second source forwards the same route to ETH_2: listed there once.
    bench.forward(*a1.routePorts.front()->route, a3, {&a2});
    const mwr_test::TempFolder folder;
    EXPECT_EQ(runCheck(bench.system, constraintDocument("DDR3", "DDR3"), folder.file("report.pol")), "");
    Route* r1 = a1.routePorts.front()->route;
    EXPECT_EQ(a1.getPortStat().rxRoutes, std::vector<Route*>{r1});
    EXPECT_TRUE(a1.getPortStat().txRoutes.empty());
    EXPECT_EQ(a2.getPortStat().txRoutes, std::vector<Route*>{r1});
    EXPECT_EQ(a3.getPortStat().rxRoutes, std::vector<Route*>{r1});
    EXPECT_FLOAT_EQ(a2.getPortStat().bitTime, 10);
    EXPECT_EQ(a2.getPortStat().internalClock, 5u);
}

TEST(PolicingTest, BenchWithoutSwitchCardsGivesAnEmptyReport) {
    CardBench bench;
    Card& host = bench.addCard("HOST", "PCI_1", "KorvanPCI");
    bench.addPort(host, "ETH_1", e_port_type::ETH, 1);
    const mwr_test::TempFolder folder;
    const std::string path = folder.file("report.pol");
    writeFullFile(path, "older report\n");
    EXPECT_EQ(runCheck(bench.system, constraintDocument("DDR3", "DDR3"), path), "");
    EXPECT_EQ(readFullFile(path), "");
}

TEST(PolicingTest, AStoppedCheckKeepsTheReportUpToTheFailingSection) {
    struct Case {
        const char* name;
        e_port_type receiving;
        bool backbone;
        std::string report;
        std::string error;
    };
    const std::string heading = "Policing for SW.BS_1\n*********** RX ***********\n";
    // Both routes go from IN_1 to the backbone, without a bandwidth.
    const std::vector<Case> cases{
        // Two distinct routes on an Ethernet port cannot be timed.
        {"eth", e_port_type::ETH, false, heading, MORE_THAN_ONE_ROUTE},
        // An ARM port receives nothing into the frame memory, but it feeds the 10G backbone
        // with no bandwidth to share out: the transmission check stops.
        {"arm", e_port_type::ARM, false,
         heading + "======= Port BB_2 =========\nCumulated Ratio = 0\ncorrectedRatio = 0\n"
                   "DDR3 BsWrObjFIFO = 0\n**************************\n"
                   "*********** TX ***********\n",
         MORE_THAN_ONE_ROUTE},
    };
    for (const Case& c : cases) {
        CardBench bench;
        Card& card = bench.addCard("SW", "BS_1", "KorvanBS");
        Port& in = bench.addPort(card, "IN_1", c.receiving, 1);
        Port& backbone = bench.addPort(card, "BB_2", e_port_type::KORVAN, 2, PortSpeed::SPEED_10G, true);
        bench.forward(bench.addRoute(0x1001, 64), in, {&backbone});
        bench.forward(bench.addRoute(0x1002, 64), in, {&backbone});
        const mwr_test::TempFolder folder;
        const std::string path = folder.file("r.pol");
        EXPECT_EQ(runCheck(bench.system, constraintDocument("DDR3", "DDR3"), path), c.error) << c.name;
        EXPECT_EQ(readFullFile(path), c.report) << c.name;
    }
}

TEST(PolicingTest, ConstraintErrorsStopBeforeAnyReport) {
    TwoSwitchBench bench;
    const mwr_test::TempFolder folder;
    const std::string path = folder.file("report.pol");
    EXPECT_EQ(runCheck(bench.system, constraintDocument("rldram3", "DDR3"), path),
              "Error - Bad Ram type : rldram3");
    EXPECT_EQ(readFullFile(path), "");
}

TEST(PolicingTest, AnUnwritableReportIsAnErrorNamingIt) {
    TwoSwitchBench bench;
    const mwr_test::TempFolder folder;
    const std::string path = folder.file("missing/report.pol");
    EXPECT_EQ(runCheck(bench.system, constraintDocument("DDR3", "DDR3"), path),
              "Error - cannot write the file " + path);
}

} // namespace
} // namespace mwr
