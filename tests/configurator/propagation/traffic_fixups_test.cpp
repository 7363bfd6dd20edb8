// Return routes, AFDX addresses, the redundant AFDX pairs of PCI cards, Ethernet port
// addresses, end-system marks and route identifiers.
#include "bench_helpers.h"

#include "model/Conversions.h"
#include "model/PortKinds.h"
#include "model/RouteKinds.h"
#include "propagation/RouteRecordsView.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

namespace mwr::test {
namespace {

// Three host cards, each with a PCI port and one ETH port E1, linked in a star to the switch card
// SW.C on its ports E1, E2 and E3. Each port of a card line reads NAME:TYPE:phyNum.
const std::string ETHERNET_STAR = R"(
card H1.C KorvanPCI PCI:PCI:0 E1:ETH:1
card H2.C KorvanPCI PCI:PCI:0 E1:ETH:1
card H3.C KorvanPCI PCI:PCI:0 E1:ETH:1
card SW.C KorvanBS ARM:ARM:0 E1:ETH:1 E2:ETH:2 E3:ETH:3
link H1.C.E1 SW.C.E1
link H2.C.E1 SW.C.E2
link H3.C.E1 SW.C.E3
)";

// Each receiver of a TCP route answers on its own return route; the clones take their
// identifiers first, the document route then gets the next free one.
TEST(ReturnRoutes, OnePerReceiverBackToTheTransmitter) {
    // A TCP route to two receivers ends up as three routes: the document route and one return
    // route from each receiver back to H1.C.PCI.
    auto system = configuredBench(
        ETHERNET_STAR + "route ETH H1.C.PCI H2.C.PCI H3.C.PCI tcp ipsrc=10.0.0.1 ipdst=10.0.0.2\n", "");
    ASSERT_EQ(system->routes.size(), 3u);
    const auto& back = static_cast<const EthMotherRoute&>(*system->routes[1]);
    EXPECT_EQ(back.transmitter.asString(), "H2/C/PCI");
    EXPECT_EQ(back.ipSrc, 0x0A000002u);
    EXPECT_EQ(back.ipDst, 0x0A000001u);
    // In the records, the clones are 0x1001 from H2 and 0x1002 from H3, each crossing SW.C by E2
    // or E3 to E1. The document route 0x1003 leaves H1 by E1, and SW.C copies it to E2 and E3.
    EXPECT_EQ(describeRouteRecords(*system), "H1/C id=0x00\n"
                                             "  PCI 0x1001 ETH -> PCI\n"
                                             "  PCI 0x1002 ETH -> PCI\n"
                                             "  PCI 0x1003 ETH -> E1\n"
                                             "  E1 0x1001 ETH -> PCI\n"
                                             "  E1 0x1002 ETH -> PCI\n"
                                             "H2/C id=0x00\n"
                                             "  PCI 0x1001 ETH -> E1\n"
                                             "  PCI 0x1003 ETH -> PCI\n"
                                             "  E1 0x1003 ETH -> PCI\n"
                                             "H3/C id=0x00\n"
                                             "  PCI 0x1002 ETH -> E1\n"
                                             "  PCI 0x1003 ETH -> PCI\n"
                                             "  E1 0x1003 ETH -> PCI\n"
                                             "SW/C id=0x00\n"
                                             "  E1 0x1003 ETH -> E2 E3\n"
                                             "  E2 0x1001 ETH -> E1\n"
                                             "  E3 0x1002 ETH -> E1\n");
}

// Three routes ask for returns: the two tcp ones and the KORVAN one marked return. Each clone
// matches a route already in the document and is merged into it, so four routes remain.
TEST(ReturnRoutes, MergedIntoEquivalentRoutes) {
    auto system = configuredBench(
        ETHERNET_STAR + "route ETH H1.C.PCI H2.C.PCI tcp ipsrc=10.0.0.1 ipdst=10.0.0.2 frame=512 buffers=4\n"
                        "route ETH H2.C.PCI H1.C.PCI tcp ipsrc=10.0.0.2 ipdst=10.0.0.1 frame=256 buffers=2\n"
                        "route KORVAN H1.C.PCI H3.C.PCI return\n"
                        "route KORVAN H3.C.PCI H1.C.PCI\n",
        "");
    ASSERT_EQ(system->routes.size(), 4u);
    const Route& answer = *system->routes[1];
    // The H2 to H1 route carries the frame size of 512 and the 4 buffers of the first route, not
    // its own 256 and 2.
    EXPECT_EQ(answer.frameSize, 512u);
    EXPECT_EQ(answer.nbBuffers, 4u);
    EXPECT_EQ(system->routes[0]->frameSize, 512u);
    // Discarded clones have used 0x1001 to 0x1003.
    EXPECT_EQ(system->routes[0]->korvanId, 0x1004);
    EXPECT_EQ(system->routes[3]->korvanId, 0x1007);
}

TEST(ReturnRoutes, ArpAnswersAreMarkedAndRefuseBroadcast) {
    auto system = configuredBench(
        ETHERNET_STAR + "route ETH H1.C.PCI H2.C.PCI udp arp ipsrc=10.0.0.1 ipdst=10.0.0.2\n", "");
    EXPECT_EQ(recordsOfCard(*system, "H2/C"), "H2/C id=0x00\n"
                                              "  PCI 0x1001 ETH [arp-return] -> E1\n"
                                              "  PCI 0x1002 ETH -> PCI\n"
                                              "  E1 0x1002 ETH -> PCI\n");
    EXPECT_EQ(recordsOrError(ETHERNET_STAR +
                                 "route ETH H1.C.PCI H2.C.PCI udp arp ipsrc=10.0.0.1 ipdst=10.0.0.255\n",
                             ""),
              "error: Error : Arp with broadcast ip");
}

// H1.C has two AFDX ports, A1 with explicit net, side, loc and itf attributes and A2 without them,
// plus the korvan port K3. X3.E pairs a KORVAN port with an EXTERN one.
const std::string AFDX_HOST = R"(
card H1.C KorvanPCI PCI:PCI:0 A1:A664P7:1:net=2,side=1,loc=3,itf=9 A2:A664P7:2 K3:KORVAN:3
card X1.E Extern A:A664P7:1 B:A664P7:2
card X2.E Extern A:A664P7:1
card X3.E Extern K:KORVAN:1 X:EXTERN:2
link H1.C.A1 X1.E.A
link H1.C.A2 X2.E.A
link H1.C.K3 X3.E.K
)";

TEST(AfdxAddresses, ComputedFromTheTransmittingPort) {
    struct Case {
        const char* what;
        std::string route;
        uint64_t macSrc;
        uint64_t macDst;
    };
    // In every case the low bytes of the destination carry the vl value, so 0x21 gives
    // 0x030000000021. The source comes from the transmitting side unless macsrc gives it.
    const std::vector<Case> cases = {
        {"source from the AFDX port the PCI port leaves by", "route A664P7 H1.C.PCI X1.E.A vl=0x21\n",
         0x020000022320, 0x030000000021},
        {"given source kept", "route A664P7 H1.C.PCI X1.E.A vl=3 macsrc=0A0000000001\n", 0x0A0000000001,
         0x030000000003},
        {"a transmitter on another AFDX port", "route A664P7 X1.E.A H1.C.PCI vl=4\n", 0x020000010000,
         0x030000000004},
        {"an EXTERN transmitter leaves the source unset",
         "link X3.E.X X1.E.B\nroute A664P7 X3.E.X H1.C.PCI vl=6\n", 0, 0x030000000006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto system = configuredBench(AFDX_HOST + c.route, "");
        const auto& route = static_cast<const AfdxRoute&>(*system->routes.front());
        EXPECT_EQ(route.macSrc, c.macSrc);
        EXPECT_EQ(route.macDst, c.macDst);
        EXPECT_TRUE(route.macDstSet);
    }
    // A route from H1.C.PCI towards X3.E.K leaves by the korvan port K3, so no AFDX port supplies
    // a source and the route is refused.
    EXPECT_EQ(recordsOrError(AFDX_HOST + "route A664P7 H1.C.PCI X3.E.K vl=5\n", ""),
              "error: Error getMacForAfdxRoutes no afdx port source for the afdx route "
              "startH1/C/PCI");
}

// Two redundant routes with the same vl from or to the PCI port of H1.C become one record. The
// producer's route keeps both AFDX ports with its own port first, so 0x1002 lists A2 before A1.
TEST(RedundantAfdx, PairsOnPciCards) {
    struct Case {
        const char* what;
        std::string routes;
        const char* expected; // records of H1/C, or "error: " + message
    };
    // Received pairs marked rm keep the identifier of the first route, 0x1001, on every port of
    // the card, K3 included. Two producing apps, or an odd number of redundant routes, is an
    // error.
    const std::vector<Case> cases = {
        {"the route of the producing application keeps both ways out",
         "route A664P7 H1.C.PCI X1.E.A vl=5 redundant app=APP\n"
         "route A664P7 H1.C.PCI X2.E.A vl=5 redundant\n",
         "H1/C id=0x00\n"
         "  PCI 0x1001 A664P7 -> PCI A1 A2\n"},
        {"the producer may be the second of the pair",
         "route A664P7 H1.C.PCI X1.E.A vl=5 redundant\n"
         "route A664P7 H1.C.PCI X2.E.A vl=5 redundant app=APP\n",
         "H1/C id=0x00\n"
         "  PCI 0x1002 A664P7 -> PCI A2 A1\n"},
        {"received pairs keep the first route on every network port",
         "route A664P7 X1.E.A H1.C.PCI vl=7 redundant rm\n"
         "route A664P7 X2.E.A H1.C.PCI vl=7 redundant rm\n",
         "H1/C id=0x00\n"
         "  PCI 0x1001 A664P7 -> PCI\n"
         "  A1 0x1001 A664P7 -> PCI\n"
         "  A2 0x1001 A664P7 -> PCI\n"
         "  K3 0x1001 A664P7 -> PCI\n"},
        {"two producing applications",
         "route A664P7 H1.C.PCI X1.E.A vl=5 redundant app=APP\n"
         "route A664P7 H1.C.PCI X2.E.A vl=5 redundant app=OTHER\n",
         "error: Error redundant routes can only have one app for the two routes, the second "
         "route can't have application as well."},
        {"a route without its pair", "route A664P7 H1.C.PCI X1.E.A vl=5 redundant\n",
         "error: Error RedundantAFDXRoutesOnPciCard the number of afdx redundant routes is odd "},
        {"received routes without their pair", "route A664P7 X1.E.A H1.C.PCI vl=7 redundant rm\n",
         "error: Error RedundantAFDXRoutesOnPciCard the number of afdx redundant routes is odd "},
    };
    // viewOrError turns a thrown error into the text "error: " plus its message, so a failing
    // bench and a good one compare as plain strings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            viewOrError([&] { return recordsOfCard(*configuredBench(AFDX_HOST + c.routes, ""), "H1/C"); }),
            c.expected);
    }
}

// Three routes with given addresses: SW.C.E2 receives the first, and SW.C.E3 transmits the second
// and receives the third.
TEST(EthernetPorts, TakeTheAddressesOfTheirRoutes) {
    auto system = configuredBench(ETHERNET_STAR + "route ETH H1.C.PCI SW.C.E2 macsrc=1 macdst=2\n"
                                                  "route ETH SW.C.E3 H3.C.PCI macsrc=3 macdst=4\n"
                                                  "route ETH H3.C.PCI SW.C.E3 macsrc=5 macdst=6\n",
                                  "");
    auto macOf = [&system](const char* name) {
        return static_cast<const EthernetPort*>(system->getPortForPathname(PathName(name)))->macAddress;
    };
    EXPECT_EQ(macOf("SW.C.E2"), 2u);
    EXPECT_EQ(macOf("SW.C.E3"), 3u); // the transmitter's source wins over the receiver's destination
    // H1.C.E1 is only crossed by the first route, which starts at H1.C.PCI, so it keeps no
    // address.
    EXPECT_EQ(macOf("H1.C.E1"), 0u);
}

// One KORVAN route runs from H1.C.PCI to two receivers on H2.C. H2 counts a single end-system
// route even though both receivers are on its card, and the switch the route crosses is not
// marked.
TEST(EndSystems, CardsAtTheEndsOfTrafficRoutes) {
    auto system = configuredBench(ETHERNET_STAR + "route KORVAN H1.C.PCI H2.C.PCI H2.C.E1\n", "H1.C");
    std::string marked;
    for (const auto& equipment : system->equipments)
        for (const auto& card : equipment->cards)
            marked += equipment->name + ":" + (card->isEndSystem ? "yes" : "no") + ":" +
                      std::to_string(card->endSystemRoutes.size()) + " ";
    EXPECT_EQ(marked, "H1:yes:1 H2:yes:1 H3:no:0 SW:no:0 ");
}

// 0x1002 is taken by the document, so the three unnumbered routes receive 0x1001, 0x1003 and
// 0x1004 in document order.
TEST(RouteIdentifiers, UnnumberedRoutesTakeTheSmallestFreeOnesInOrder) {
    auto system = configuredBench(ETHERNET_STAR + "route KORVAN H1.C.PCI H2.C.PCI\n"
                                                  "route KORVAN H1.C.PCI H3.C.PCI id=0x1002\n"
                                                  "route KORVAN H2.C.PCI H3.C.PCI\n"
                                                  "route KORVAN H3.C.PCI H2.C.PCI\n",
                                  "");
    std::string ids;
    for (const auto& route : system->routes)
        ids += hexUintToStrComment(route->korvanId) + " ";
    // A document identifier is never handed out again.
    EXPECT_EQ(ids, "0x1001 0x1002 0x1003 0x1004 ");
}

} // namespace
} // namespace mwr::test
