// Clock synchronisation: boundary-clock port roles and the special TSN routes.
#include "document_bench.h"

#include "model/RouteKinds.h"
#include "propagation/RouteRecordsView.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace mwr;
using namespace benchtest;

// Turns a chosen rack into the "Yes" or "No" text that the bench document's grand-master
// placeholders take. A rack absent from the set gives "No".
std::string yesNo(const std::set<std::string>& chosen, const std::string& name) {
    return chosen.count(name) ? "Yes" : "No";
}

// The line R1 - R2 - R3 - R4 (and R5 on R2 without PTP), with the chosen grand masters.
std::string boundaryClockBench(const std::set<std::string>& masters) {
    // Makes one substitution per rack, R1 to R5, each turning "@GM_Rn@" into Yes or No. benchText
    // counts a placeholder it cannot find as a test failure, so bc_ptp.xml must hold all five.
    Substitutions substitutions;
    for (const char* rack : {"R1", "R2", "R3", "R4", "R5"})
        substitutions.push_back({std::string("@GM_") + rack + "@", yesNo(masters, rack)});
    return benchText("bc_ptp.xml", substitutions);
}

// Each case reads the same line bench with a different set of grand masters. It checks which cards
// the pipeline marks as grand masters and the numeric ptpState of every port.
TEST(BoundaryClock, PortRolesTowardsTheNearestGrandMasters) {
    struct Case {
        const char* name;
        std::set<std::string> masters;
        const char* grandMasters;
        const char* states;
    };
    // In every case, R5's ports and R2's P3 stay at 0, since R5 hangs on R2 without PTP. With no
    // master chosen, every card reports itself as grand master. In the equal-distance case, R2 has
    // a non-zero state on both P1 and P2.
    const std::vector<Case> cases = {
        {"no grand master: every card is one, no port has a role",
         {},
         "R1/C/ R2/C/ R3/C/ R4/C/ R5/C/",
         "R1/C/ ARM0=0 P2=0\nR2/C/ ARM0=0 P1=0 P2=0 P3=0\nR3/C/ ARM0=0 P1=0 P2=0\n"
         "R4/C/ ARM0=0 P1=0\nR5/C/ ARM0=0 P1=0\n"},
        {"one grand master at the end of the line",
         {"R4"},
         "R4/C/",
         "R1/C/ ARM0=0 P2=2\nR2/C/ ARM0=0 P1=1 P2=2 P3=0\nR3/C/ ARM0=0 P1=1 P2=2\n"
         "R4/C/ ARM0=1 P1=1\nR5/C/ ARM0=0 P1=0\n"},
        {"two grand masters at different distances: the nearer one wins",
         {"R1", "R4"},
         "R1/C/ R4/C/",
         "R1/C/ ARM0=1 P2=1\nR2/C/ ARM0=0 P1=2 P2=0 P3=0\nR3/C/ ARM0=0 P1=0 P2=2\n"
         "R4/C/ ARM0=1 P1=1\nR5/C/ ARM0=0 P1=0\n"},
        {"two grand masters at equal distance: both paths are marked",
         {"R1", "R3"},
         "R1/C/ R3/C/",
         "R1/C/ ARM0=1 P2=1\nR2/C/ ARM0=0 P1=2 P2=2 P3=0\nR3/C/ ARM0=1 P1=1 P2=1\n"
         "R4/C/ ARM0=0 P1=2\nR5/C/ ARM0=0 P1=0\n"},
    };
    // SCOPED_TRACE labels any failing expectation with the case name. readBench reads and
    // configures the substituted document in one call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto system = readBench(boundaryClockBench(c.masters));
        EXPECT_EQ(ptpGrandMasters(*system), c.grandMasters);
        EXPECT_EQ(ptpStates(*system), c.states);
    }
}

// The switch SW links R1, R2 and the external PC over PTP-active TSN ports, and R3 over a
// TSN port without PTP.
std::string tsnBench(const std::set<std::string>& masters) {
    // Only R1 and R2 can be TSN grand masters here. Each "@TGM_Rn@" placeholder in tsn_ptp.xml
    // gets Yes or No.
    return benchText("tsn_ptp.xml", {{"@TGM_R1@", yesNo(masters, "R1")}, {"@TGM_R2@", yesNo(masters, "R2")}});
}

// Prints each special TSN route on one line: identifier, "masters" or "ptp-cards", transmitter,
// receivers, frame size and buffer count. Routes appear in the order of system.routes.
std::string specialTsnRoutes(const System& system) {
    std::string text;
    for (const auto& route : system.routes) {
        // dynamic_cast gives null for routes of other kinds. These are skipped just like TSN
        // routes that are not special.
        const auto* tsn = dynamic_cast<const TsnRoute*>(route.get());
        if (tsn == nullptr || !tsn->isSpecial())
            continue;
        text += hexId(tsn->korvanId) + (tsn->isTsnMasterToMastersRoute ? " masters " : " ptp-cards ") +
                tsn->transmitter.asString() + " ->";
        for (const PathName& receiver : tsn->receivers)
            text += " " + receiver.asString();
        text +=
            " size " + std::to_string(tsn->frameSize) + " buffers " + std::to_string(tsn->nbBuffers) + "\n";
    }
    return text;
}

// For each set of TSN grand masters, checks the special routes built, the records each card holds
// for them, and the port states.
TEST(TsnClock, SpecialRoutesFromEachGrandMaster) {
    // TSN ports with PTP on bench cards get the master role; the external PC keeps none but
    // still receives the synchronisation route.
    const char* const tsnStates = "R1/C/ ARM0=0 T1=1\nR2/C/ ARM0=0 T1=1\nR3/C/ ARM0=0 T1=0\n"
                                  "S1/SW/ ARM0=0 T1=1 T2=1 T3=1 T4=0\nX1/PC/ E1=0\n";
    struct Case {
        const char* name;
        std::set<std::string> masters;
        const char* routes;
        const char* records;
    };
    // A single master emits only a ptp-cards route, because there is no other master to reach.
    // With two masters, each emits a masters route and then a ptp-cards route. Identifiers count
    // up from 0x1001 in that order, with R1's pair first: 0x1001 to 0x1004.
    const std::vector<Case> cases = {
        {"no TSN grand master",
         {},
         "",
         "R1/C id=0x00\nR2/C id=0x00\nR3/C id=0x00\nS1/SW id=0x00\nX1/PC id=0x00\n"},
        {"one TSN grand master: no route to other masters",
         {"R1"},
         "0x1001 ptp-cards R1/C/ -> R2/C/ S1/SW/ X1/PC/ size 72 buffers 2\n",
         "R1/C id=0x00\n"
         "  ARM0 0x1001 TSN [tsn-ptp-cards] -> T1\n"
         "R2/C id=0x00\nR3/C id=0x00\nS1/SW id=0x00\n"
         "  T1 0x1001 TSN [tsn-ptp-cards] -> T2 T3\n"
         "X1/PC id=0x00\n"},
        {"two TSN grand masters",
         {"R1", "R2"},
         "0x1001 masters R1/C/ -> R2/C/ size 72 buffers 2\n"
         "0x1002 ptp-cards R1/C/ -> R2/C/ S1/SW/ X1/PC/ size 72 buffers 2\n"
         "0x1003 masters R2/C/ -> R1/C/ size 72 buffers 2\n"
         "0x1004 ptp-cards R2/C/ -> R1/C/ S1/SW/ X1/PC/ size 72 buffers 2\n",
         "R1/C id=0x00\n"
         "  ARM0 0x1001 TSN [tsn-masters] -> T1\n"
         "  ARM0 0x1002 TSN [tsn-ptp-cards] -> T1\n"
         "R2/C id=0x00\n"
         "  ARM0 0x1003 TSN [tsn-masters] -> T1\n"
         "  ARM0 0x1004 TSN [tsn-ptp-cards] -> T1\n"
         "R3/C id=0x00\nS1/SW id=0x00\n"
         "  T1 0x1001 TSN [tsn-masters] -> T2\n"
         "  T1 0x1002 TSN [tsn-ptp-cards] -> T2 T3\n"
         "  T2 0x1003 TSN [tsn-masters] -> T1\n"
         "  T2 0x1004 TSN [tsn-ptp-cards] -> T1 T3\n"
         "X1/PC id=0x00\n"},
    };
    // tsnStates is the same text in every case, so the port roles checked here do not depend on
    // which cards are TSN grand masters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto system = readBench(tsnBench(c.masters));
        EXPECT_EQ(specialTsnRoutes(*system), c.routes);
        EXPECT_EQ(describeRouteRecords(*system), c.records);
        EXPECT_EQ(ptpStates(*system), tsnStates);
    }
}

} // namespace
