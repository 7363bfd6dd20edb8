// Path search and route records of traffic routes, seen through the records view.
#include "bench_helpers.h"

#include "propagation/RouteRecordsView.h"

#include <gtest/gtest.h>

namespace mwr::test {
namespace {

// Two hosts, each with a PCI port and one KORVAN port, are both linked to the same switch. No link
// needs a backbone flag, since each one joins a KorvanPCI card to the switch.
const std::string TWO_HOSTS_ONE_SWITCH = R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card H2.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card SW.C KorvanBS ARM:ARM:0 P1:KORVAN:1 P2:KORVAN:2
link H1.C.K1 SW.C.P1
link H2.C.K1 SW.C.P2
)";

// Two switches between the hosts; SWITCH_LINK_FLAGS is replaced by each case.
const std::string TWO_SWITCHES = R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card H2.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card S1.C KorvanBS ARM:ARM:0 P1:KORVAN:1 P2:KORVAN:2FLAGS
card S2.C KorvanBS ARM:ARM:0 P1:KORVAN:1FLAGS P2:KORVAN:2
link H1.C.K1 S1.C.P1
link S1.C.P2 S2.C.P1
link S2.C.P2 H2.C.K1
)";

// Replaces every FLAGS placeholder, searching again from the start after each replacement. With
// ":bb" both ends of the S1–S2 link become backbone ports; with "" they stay plain.
std::string withFlags(std::string bench, const std::string& flags) {
    for (size_t at = bench.find("FLAGS"); at != std::string::npos; at = bench.find("FLAGS"))
        bench.replace(at, 5, flags);
    return bench;
}

// One records case: a trace label, the bench text with its route lines, and the whole expected
// records view.
struct RecordsCase {
    const char* what;
    std::string bench;
    const char* expected;
};

TEST(TrafficRouteRecords, RecordsOnEveryCrossedPort) {
    // In each expected view, a card line is followed by one line per receiving port. Each line
    // gives the route identifier 0x1001 (4097, the number in the error messages below), its kind
    // and its output ports. The transmitter records a hop from its PCI port even when the route
    // names K1. The receiver records K1 to PCI and PCI to itself, and the switch records its entry
    // port. In the restrictive case H2 keeps an empty card line and no error is raised, since H3
    // is still reached.
    const std::vector<RecordsCase> cases = {
        {"PCI-transmitted route without producer leaves by the external port only",
         TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.C.PCI H2.C.PCI\n",
         "H1/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> K1\n"
         "H2/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> PCI\n"
         "  K1 0x1001 KORVAN -> PCI\n"
         "SW/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P2\n"},
        {"a producer application adds the hop from the PCI port to itself",
         TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.C.PCI H2.C.PCI app=APP\n",
         "H1/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> PCI K1\n"
         "H2/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> PCI\n"
         "  K1 0x1001 KORVAN -> PCI\n"
         "SW/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P2\n"},
        {"a route sent by an external port still starts from the PCI port",
         TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.C.K1 H2.C.PCI\n",
         "H1/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> K1\n"
         "H2/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> PCI\n"
         "  K1 0x1001 KORVAN -> PCI\n"
         "SW/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P2\n"},
        {"a backbone link between switches is crossed",
         withFlags(TWO_SWITCHES, ":bb") + "route KORVAN H1.C.PCI H2.C.PCI\n",
         "H1/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> K1\n"
         "H2/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> PCI\n"
         "  K1 0x1001 KORVAN -> PCI\n"
         "S1/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P2\n"
         "S2/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P2\n"},
        {"a restrictive port forwards only to the listed ports; the reachable receiver is kept",
         R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card H2.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card H3.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card SW.C KorvanBS ARM:ARM:0 P1:KORVAN:1:only=P3 P2:KORVAN:2 P3:KORVAN:3
link H1.C.K1 SW.C.P1
link H2.C.K1 SW.C.P2
link H3.C.K1 SW.C.P3
route KORVAN H1.C.PCI H2.C.PCI H3.C.PCI
)",
         "H1/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> K1\n"
         "H2/C id=0x00\n"
         "H3/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> PCI\n"
         "  K1 0x1001 KORVAN -> PCI\n"
         "SW/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P3\n"},
        {"a destination port on a switch is reached by the direct pass; an ARM port ends there",
         TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.C.PCI SW.C.P2 SW.C.ARM\n",
         "H1/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> K1\n"
         "H2/C id=0x00\n"
         "SW/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P2 ARM\n"},
        {"a route received by its own transmitting port is delivered inside and looped back",
         TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.C.K1 H1.C.K1\n",
         "H1/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> PCI K1\n"
         "  K1 0x1001 KORVAN -> PCI\n"
         "H2/C id=0x00\n"
         "SW/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P1\n"},
    };
    // EXPECT rather than ASSERT, so each case is checked even after one fails.
    for (const RecordsCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(recordsOrError(c.bench, ""), c.expected);
    }
}

// PCI cards without PCI port stop later pipeline steps, so these run the propagation alone.
TEST(TrafficRouteRecords, PciCardWithoutPciPort) {
    // Compared with the looped-back case above, a card without a PCI port gets no record at all. A
    // receiver without one is left with only the switch's hop towards it.
    const std::vector<RecordsCase> cases = {
        {"a PCI card without PCI port has no inside delivery for its own port",
         R"(
card H1.C KorvanPCI K1:KORVAN:1
card SW.C KorvanBS ARM:ARM:0 P1:KORVAN:1
link H1.C.K1 SW.C.P1
route KORVAN H1.C.K1 H1.C.K1
)",
         "H1/C id=0x00\n"
         "SW/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P1\n"},
        {"to a PCI card without PCI port, the path ends leaving towards the destination port",
         R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card H2.C KorvanPCI K1:KORVAN:1 K2:KORVAN:2
card SW.C KorvanBS ARM:ARM:0 P1:KORVAN:1 P2:KORVAN:2
link H1.C.K1 SW.C.P1
link H2.C.K1 SW.C.P2
route KORVAN H1.C.PCI H2.C.K1
)",
         "H1/C id=0x00\n"
         "  PCI 0x1001 KORVAN -> K1\n"
         "H2/C id=0x00\n"
         "SW/C id=0x00\n"
         "  P1 0x1001 KORVAN -> P2\n"},
    };
    for (const RecordsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // setupLinks runs before propagateRoutes, in the same order as every other bench here that
        // searches paths. No step after propagation runs.
        auto system = buildBench(c.bench);
        system->setupLinks();
        system->propagateRoutes();
        EXPECT_EQ(describeRouteRecords(*system), c.expected);
    }
}

// A ring of three switches: an ordinary route is recorded along both ways round.
TEST(TrafficRouteRecords, OrdinaryRouteTakesEveryPath) {
    // Worked trace from H1: S1 leaves by A to S2.B, S2 forwards B to A into S3.B, and S3 sends to
    // P1. S1 also leaves by B straight into S3.A. Both paths are kept, so S1 lists A and B in one
    // record and S3 has a record on each entry port.
    auto system = configuredBench(R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card H2.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card S1.C KorvanBS P1:KORVAN:1 A:KORVAN:2:bb B:KORVAN:3:bb
card S2.C KorvanBS A:KORVAN:2:bb B:KORVAN:3:bb
card S3.C KorvanBS P1:KORVAN:1 A:KORVAN:2:bb B:KORVAN:3:bb
link H1.C.K1 S1.C.P1
link H2.C.K1 S3.C.P1
link S1.C.A S2.C.B
link S2.C.A S3.C.B
link S3.C.A S1.C.B
route KORVAN H1.C.PCI H2.C.PCI
)",
                                  "");
    EXPECT_EQ(recordsOfCard(*system, "S1/C"), "S1/C id=0x00\n"
                                              "  P1 0x1001 KORVAN -> A B\n");
    EXPECT_EQ(recordsOfCard(*system, "S2/C"), "S2/C id=0x00\n"
                                              "  B 0x1001 KORVAN -> A\n");
    EXPECT_EQ(recordsOfCard(*system, "S3/C"), "S3/C id=0x00\n"
                                              "  A 0x1001 KORVAN -> P1\n"
                                              "  B 0x1001 KORVAN -> P1\n");
}

// Like RecordsCase, but the expected text is the message of what the configuration throws.
struct ErrorCase {
    const char* what;
    std::string bench;
    const char* message;
};

TEST(TrafficRouteRecords, PropagationErrors) {
    // The messages are compared exactly, spelling included, and traffic route 4097 is identifier
    // 0x1001. The plain switch link is refused because neither end is a KorvanPCI card and neither
    // port is backbone. The link cases pin the different message each end of a link gives.
    const std::vector<ErrorCase> cases = {
        {"a non-backbone link between two switches is not crossed",
         withFlags(TWO_SWITCHES, "") + "route KORVAN H1.C.PCI H2.C.PCI\n",
         "ERROR - no path found for trafic route 4097"},
        {"a receiver on the transmitter's own card is not reachable through the network",
         TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.C.PCI H1.C.K1\n",
         "ERROR - no path found for trafic route 4097"},
        {"an unlinked transmitter with nowhere else to start from",
         R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1 K2:KORVAN:2
card H2.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
link H1.C.K1 H2.C.K1
route KORVAN H1.C.K2 H2.C.PCI
)",
         "ERROR - No exit route from the entry point was found, please connect the card to another "
         "equipment"},
        {"a transmitter card that does not exist", TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.X.PCI H2.C.PCI\n",
         "Error propagate_route no card found for the given route H1/X/PCI"},
        {"a transmitter port that does not exist", TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.C.NOPE H2.C.PCI\n",
         "Error propagate_route no port found for the given route H1/C/NOPE"},
        {"a transmitter equipment that does not exist",
         TWO_HOSTS_ONE_SWITCH + "route KORVAN NOPE.C.PCI H2.C.PCI\n", "equipment does not exist : NOPE"},
        {"a receiver card that does not exist", TWO_HOSTS_ONE_SWITCH + "route KORVAN H1.C.PCI H2.X.PCI\n",
         "Error addTargetRoutesToCards no card found H2/X/PCI"},
        {"linked ports of different speeds",
         R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1:100M
card H2.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
link H1.C.K1 H2.C.K1
)",
         "Port speed non consistent H1/C/K1 and H2/C/K1"},
        {"a link whose first end names no card", TWO_HOSTS_ONE_SWITCH + "link H1.X.K1 SW.C.ARM\n",
         "Links Error no card found for the given route H1/X/K1"},
        {"a link whose first end names no port", TWO_HOSTS_ONE_SWITCH + "link H1.C.K9 SW.C.ARM\n",
         "Link Error no port found for the given route H1/C/K9"},
        {"a link whose second end names no card", TWO_HOSTS_ONE_SWITCH + "link SW.C.ARM H1.X.K1\n",
         "Error setupLinks no card found for the given route H1/X/K1"},
        {"a link whose second end names no port", TWO_HOSTS_ONE_SWITCH + "link SW.C.ARM H1.C.K9\n",
         "Error setupLinks no port found for the given route H1/C/K9"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the thrown text matters; the configured bench is discarded.
        EXPECT_EQ(thrownText([&] { configuredBench(c.bench, ""); }), c.message);
    }
}

// Hop compatibility: the first rule that applies decides.
TEST(PathFilter, KeepsOnlyPathsWhoseHopsCarryTheRouteKind) {
    // One hop from a port of type in to a port of type out, checked for a route of the given type.
    // kept says whether a path with that hop survives.
    struct Case {
        e_port_type in, out;
        RouteType route;
        bool kept;
    };
    using P = e_port_type;
    using R = RouteType;
    // The rows pin the rule order. For example, TSN to ETH passes a KORVAN route but not a TSN
    // one, and NIOS or SERVITUDE inputs drop even a KORVAN route.
    const std::vector<Case> cases = {
        {P::PCI, P::TSN, R::ETH, true},
        {P::ETH, P::PCI, R::MIL1553, true},
        {P::KORVAN, P::DISCRET, R::ETH, true},
        {P::TSN, P::ETH, R::KORVAN, true},
        {P::TSN, P::TSN, R::TSN, true},
        {P::TSN, P::ETH, R::TSN, false},
        {P::TSN, P::KORVAN, R::ETH, false},
        {P::ETH, P::NIOS, R::KORVAN, true},
        {P::A664P7, P::NIOS, R::A664P7, false},
        {P::ETH, P::TSN, R::KORVAN, false},
        {P::ETH, P::TSN, R::TSN, false},
        {P::ETH, P::A664P7, R::ETH, true},
        {P::ETH, P::ETH, R::A664P7, false},
        {P::A664P7, P::KORVAN, R::A664P7, true},
        {P::MIL1553, P::MIL1553, R::MIL1553, true},
        {P::MIL1553, P::ETH, R::MIL1553, false},
        {P::DISCRET, P::KORVAN, R::DISCRET, true},
        {P::DISCRET, P::KORVAN, R::ETH, false},
        {P::FIBER_CHANNEL, P::FIBER_CHANNEL, R::KORVAN, true},
        {P::ARINC825, P::ARINC429, R::ARINC825, false},
        {P::ARINC429, P::KORVAN, R::ARINC429, true},
        {P::NIOS, P::KORVAN, R::KORVAN, false},
        {P::SERVITUDE, P::KORVAN, R::KORVAN, false},
    };
    System system;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.in)) + " -> " + std::to_string(int(c.out)) + " route " +
                     std::to_string(int(c.route)));
        // The ports belong to no card and exist only for this case. end is a KORVAN port used as
        // the last hop of both paths.
        Port in(c.in), out(c.out), end(P::KORVAN);
        Route route;
        route.type = c.route;
        PathList kept;
        // The first path has only the end hop and serves as a baseline. The second adds the tested
        // hop before it, so a kept count of 2 means the hop is allowed and 1 means its path was
        // dropped.
        system.removeWrongPaths({{{&end, nullptr}}, {{&in, &out}, {&end, nullptr}}}, route, kept);
        ASSERT_EQ(kept.size(), c.kept ? 2u : 1u);
    }
}

} // namespace
} // namespace mwr::test
