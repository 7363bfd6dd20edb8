// Status reports: which cards report, to which monitor, and the first hop each card emits.
#include "document_bench.h"

#include "model/Card.h"
#include "model/Exceptions.h"
#include "model/LogTracer.h"
#include "model/Port.h"
#include "propagation/RouteRecordsView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace mwr;
using namespace benchtest;

// A second rack whose card reaches the first rack card by a discrete link only.
const char* const DISCRETE_ISLAND =
    R"(      <EQUIPMENT eqpName="RACK2" eqpType="rack" eqpPhyNum="0x4">
        <CARDS_LIST>
          <CARD cardName="LS2" cardType="KorvanLS" cardPhyNum="0x0">
            <PORTS_LIST>
              <PORT portName="ARM0" portType="ARM" portPhyNum="0x0"/>
              <PORT portName="K1" portType="KORVAN" portPhyNum="0x1"/>
              <PORT portName="D1" portType="DISCRET" portPhyNum="0x4"/>
            </PORTS_LIST>
          </CARD>
        </CARDS_LIST>
      </EQUIPMENT>)";
// The island's only link, joining the discrete port D1 of RACK2's card to the port D1 of
// RACK1.LS1; with this link alone, the island card has no hop that can carry its status report as
// a korvan frame.
const char* const DISCRETE_LINK = R"(      <PORTS_LINK portName1="RACK1.LS1.D1" portName2="RACK2.LS2.D1"/>)";

// The same rack, with a longer way round through a second host card whose ETH port is
// linked to the first rack card's other ETH port.
const std::string DETOUR = std::string(DISCRETE_ISLAND) + R"(
      <EQUIPMENT eqpName="HOST2" eqpType="host" eqpPhyNum="0x5">
        <CARDS_LIST>
          <CARD cardName="P" cardType="KorvanPCI" cardPhyNum="0x0">
            <PORTS_LIST>
              <PORT portName="PCI0" portType="PCI" portPhyNum="0x0"/>
              <PORT portName="K1" portType="KORVAN" portPhyNum="0x1"/>
              <PORT portName="E2" portType="ETH" portPhyNum="0x2"/>
            </PORTS_LIST>
          </CARD>
        </CARDS_LIST>
      </EQUIPMENT>)";
// Keeps the discrete link and adds the way round: RACK2.LS2.K1 to HOST2.P.K1, then HOST2.P.E2 to
// RACK1.LS1.MON2. A frame from RACK2 can then reach the rack card in three hops, while the one-hop
// discrete link is still offered.
const std::string DETOUR_LINKS = std::string(DISCRETE_LINK) + R"(
      <PORTS_LINK portName1="RACK2.LS2.K1" portName2="HOST2.P.K1"/>
      <PORTS_LINK portName1="HOST2.P.E2" portName2="RACK1.LS1.MON2"/>)";

// Fills the placeholders of status_report.xml. The two monitor texts are "On" or "Off" as the
// tests pass them, and the island placeholders become empty when no extra equipments or links are
// given, so the bench then holds only its own cards.
std::string statusReportBench(const char* monitor, const char* secondMonitor,
                              const std::string& extraEquipments = "", const std::string& extraLinks = "") {
    return benchText("status_report.xml", {{"@MON@", monitor},
                                           {"@MON2@", secondMonitor},
                                           {"@ISLAND@", extraEquipments},
                                           {"@ISLAND_LINK@", extraLinks}});
}

// Lists only the routes flagged as status-report routes, in system order, one line each such as
// "0x401 to RACK1/LS1/MON": the identifier, then every receiver. The result is empty when the
// bench has none.
std::string statusReportRoutes(const System& system) {
    std::string text;
    for (const auto& route : system.routes)
        if (route->isStatusReportRoute) {
            text += hexId(route->korvanId) + " to";
            for (const PathName& receiver : route->receivers)
                text += " " + receiver.asString();
            text += "\n";
        }
    return text;
}

// Each case sets the two monitor placeholders and the type system and expects three views: the
// status-report route, the per-card summary and the port records. Route 0x401 is 1025 in decimal,
// the number the failure message of the next test prints.
TEST(StatusReport, MonitorChoiceAndEmittedHops) {
    // Every card is listed with no record under it, as when no status report is propagated.
    const char* const NO_RECORDS = "EXT1/PC id=0x00\nHOST1/PCI1 id=0x00\nRACK1/LS1 id=0x00\n";
    // The host card emits on its korvan port, and the rack card forwards to the monitor.
    const char* const MONITOR_RECORDS = "EXT1/PC id=0x00\nHOST1/PCI1 id=0x00\nRACK1/LS1 id=0x00\n"
                                        "  K1 0x401 KORVAN [status-report] -> MON\n";
    struct Case {
        const char* name;
        const char* monitor;
        const char* secondMonitor;
        TypeSystem typeSystem;
        const char* route;
        const char* cards;
        const char* records;
    };
    const std::vector<Case> cases = {
        {"no monitor port", "Off", "Off", TypeSystem::RAM, "",
         "EXT1/PC/ off\nHOST1/PCI1/ off\nRACK1/LS1/ off\n", NO_RECORDS},
        {"one monitor port", "On", "Off", TypeSystem::RAM, "0x401 to RACK1/LS1/MON\n",
         "EXT1/PC/ off\nHOST1/PCI1/ on 0x401 -> K1\nRACK1/LS1/ on 0x401 -> MON\n", MONITOR_RECORDS},
        {"two monitor ports: the first in bench order", "On", "On", TypeSystem::FLASH_NVM,
         "0x401 to RACK1/LS1/MON\n", "EXT1/PC/ off\nHOST1/PCI1/ on 0x401 -> K1\nRACK1/LS1/ on 0x401 -> MON\n",
         MONITOR_RECORDS},
        {"the other monitor port", "Off", "On", TypeSystem::RAM, "0x401 to RACK1/LS1/MON2\n",
         "EXT1/PC/ off\nHOST1/PCI1/ on 0x401 -> K1\nRACK1/LS1/ on 0x401 -> MON2\n",
         "EXT1/PC id=0x00\nHOST1/PCI1 id=0x00\nRACK1/LS1 id=0x00\n"
         "  K1 0x401 KORVAN [status-report] -> MON2\n"},
        {"no status report in the flash RAM initialisation", "On", "Off", TypeSystem::FLASH_RAM_INIT, "",
         "EXT1/PC/ off\nHOST1/PCI1/ off\nRACK1/LS1/ off\n", NO_RECORDS},
    };
    // The trace puts the case name on any failure, since all cases share the same three checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto system = readBench(statusReportBench(c.monitor, c.secondMonitor), c.typeSystem);
        EXPECT_EQ(statusReportRoutes(*system), c.route);
        EXPECT_EQ(statusReportCards(*system), c.cards);
        EXPECT_EQ(describeRouteRecords(*system), c.records);
    }
}

// readFailure gives the configurator's message, or "" when the run goes through; 1025 is the
// decimal form of 0x401, the status-report route.
TEST(StatusReport, CardThatCannotReachTheMonitorStopsTheRun) {
    // The discrete port of the island card cannot forward a korvan frame to the ETH monitor.
    EXPECT_EQ(readFailure(statusReportBench("On", "Off", DISCRETE_ISLAND, DISCRETE_LINK)),
              "ERROR - no path found for trafic route 1025");
    // Without a monitor nobody reports, and the island is no error.
    EXPECT_EQ(readFailure(statusReportBench("Off", "Off", DISCRETE_ISLAND, DISCRETE_LINK)), "");
}

// In the expected records, HOST2/P forwards 0x401 from K1 to E2 and RACK1/LS1 takes it on MON2
// towards MON, while RACK2/LS2 emits it on K1, not on its discrete port D1.
TEST(StatusReport, LongerCompatiblePathIsTakenWhenTheShortestIsRefused) {
    // RACK2 is one hop from the monitor by its discrete port, which cannot forward a korvan
    // frame, and three hops away through HOST2.
    const auto system = readBench(statusReportBench("On", "Off", DETOUR, DETOUR_LINKS));
    EXPECT_EQ(statusReportCards(*system), "EXT1/PC/ off\n"
                                          "HOST1/PCI1/ on 0x401 -> K1\n"
                                          "HOST2/P/ on 0x401 -> E2\n"
                                          "RACK1/LS1/ on 0x401 -> MON\n"
                                          "RACK2/LS2/ on 0x401 -> K1\n");
    EXPECT_EQ(describeRouteRecords(*system), "EXT1/PC id=0x00\n"
                                             "HOST1/PCI1 id=0x00\n"
                                             "HOST2/P id=0x00\n"
                                             "  K1 0x401 KORVAN [status-report] -> E2\n"
                                             "RACK1/LS1 id=0x00\n"
                                             "  K1 0x401 KORVAN [status-report] -> MON\n"
                                             "  MON2 0x401 KORVAN [status-report] -> MON\n"
                                             "RACK2/LS2 id=0x00\n");
}

// d_ll = 1 makes the run print its propagation trace. Stdout is captured from just before
// readBench until GetCapturedStdout, and the System that readBench returns is not kept.
TEST(StatusReport, VerboseRunTracesEachCard) {
    RunContext verbose;
    verbose.log.d_ll = 1;
    testing::internal::CaptureStdout();
    readBench(statusReportBench("On", "Off"), TypeSystem::RAM, PathName(), &verbose);
    const std::string trace = testing::internal::GetCapturedStdout();
    using testing::HasSubstr;
    EXPECT_THAT(trace, HasSubstr(" ------------------- Propagate Status report Route 1025 "
                                 "HOST1.PCI1 ------------------- \n"));
    // One path of size 2 is expected for the host card and, below, one of size 1 for the rack
    // card. EXT1.PC reports off, so it must not be traced at all.
    EXPECT_THAT(trace, HasSubstr(" number of paths : 1\n curPath Size : 2\n"));
    EXPECT_THAT(trace, HasSubstr(" ------------------- Propagate Status report Route 1025 "
                                 "RACK1.LS1 ------------------- \n"));
    EXPECT_THAT(trace, HasSubstr(" number of paths : 1\n curPath Size : 1\n"));
    EXPECT_THAT(trace, testing::Not(HasSubstr("Route 1025 EXT1.PC")));
}

// Repeating addSRRoute or addOutputPortForSRRoute with the same route and port must not add a
// second record or a second port, and the port is then marked as used for output.
TEST(StatusReport, CardKeepsOneRecordPerEmittedRouteAndPort) {
    Card card("LS1", "KorvanLS", 0);
    Port* port = card.addPort(std::make_unique<Port>(e_port_type::KORVAN));
    Route route;
    card.addSRRoute(&route);
    card.addSRRoute(&route);
    card.addOutputPortForSRRoute(&route, port);
    card.addOutputPortForSRRoute(&route, port);
    // ASSERT stops the test here when the size differs, so routeCards[0] below is read only when
    // it exists.
    ASSERT_EQ(card.routeCards.size(), 1u);
    EXPECT_EQ(card.routeCards[0].outputPorts, std::vector<Port*>{port});
    EXPECT_TRUE(port->isUsedAsOutput);

    Route unknown;
    // A route never given to addSRRoute must be refused with mwr_generate_exception; reaching FAIL
    // means it was accepted.
    try {
        card.addOutputPortForSRRoute(&unknown, port);
        FAIL() << "an output port for a route the card does not emit was accepted";
    } catch (const mwr_generate_exception& error) {
        EXPECT_EQ(error.detail, "route does not exist for this port");
    }
}

} // namespace
