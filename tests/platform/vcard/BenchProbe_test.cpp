// The probe's two halves without a socket: the bench's answer to a request over the star
// bench, and the command's reading of that answer against the route map.
#include "vcard/BenchProbe.h"
#include "vcard/ProbeCommand.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

// Fills only name and ports; every other card field keeps its default.
BenchCard card(const std::string &name, std::vector<BenchCardPort> ports) {
    BenchCard made;
    made.name = name;
    made.ports = std::move(ports);
    return made;
}

BenchCardPort port(const std::string &name, unsigned phyNum) {
    BenchCardPort made;
    made.name = name;
    made.phyNum = phyNum;
    return made;
}

// HOST1.P (PCI_0, KOR_1) cabled to SW.B (KOR_1, KOR_2); SW.B KOR_2 leads to the Extern EXT.E.ETH.
BenchTopology lineBench() {
    // Cables name the far card and port index, so HOST1 port 1 and SW.B port 0 point at each
    // other. HOST1's port 0 is both processor and PCI port and is its host port.
    BenchTopology topology;
    topology.cards = {card("HOST1.P", {port("PCI_0", 0), port("KOR_1", 1)}),
                      card("SW.B", {port("KOR_1", 1), port("KOR_2", 2)})};
    topology.cards[0].ports[0].isProcessor = topology.cards[0].ports[0].isPci = true;
    topology.cards[0].hostPort = 0;
    topology.cards[0].ports[1].cable = PortPlace{1, 0};
    topology.cards[1].ports[0].cable = PortPlace{0, 1};
    topology.cards[1].ports[1].leavesBench = true;
    topology.cards[1].ports[1].externPeer = "EXT.E.ETH";
    topology.hostCards = {0};
    return topology;
}

// One load block of three words, for a card whose entry on port comset sends the route out by the
// output bits. The first word has 0x0007 in the top 16 bits and comset from bit 24. The next two
// are the words tablesWith builds for the first entry of a port, index 0x30.
cardmodel::CardTable tableWith(unsigned comset, uint16_t route, uint32_t outputs) {
    cardmodel::CardTable table;
    cardmodel::addLoadBlock(table,
                            {(uint64_t{0x0007} << 48) | (uint64_t{comset} << 24),
                             uint64_t{0x4030003000000000} | route, uint64_t{0x6030000000000000} | outputs});
    return table;
}

// The request lists cards, then routes with their transmitter, then end. The answer repeats each
// route with reached, lost or no transmitter. HOST1 sends 0x1001 by KOR_1 to SW.B, whose port 1
// leads off the bench to EXT.E.ETH. A request naming too few cards, or a card the bench lacks, is
// refused whole.
TEST(BenchProbe, WalksEachRouteFromItsTransmitterAndRefusesAnotherBenchsMap) {
    const BenchTopology topology = lineBench();
    const auto host = tableWith(0, 0x1001, 0x2);
    const auto toExtern = tableWith(1, 0x1001, 0x4);
    const std::vector<const cardmodel::CardTable *> tablesOf{&host, &toExtern};
    EXPECT_EQ("bench ok\nroute 0x1001\nreached EXT.E.ETH\nroute 0x1002\nlost HOST1.P PCI_0: no entry\n"
              "route 0x1001\nno transmitter\nend\n",
              answerProbe(topology, tablesOf,
                          "card HOST1.P\ncard SW.B\nroute 0x1001 HOST1.P.PCI_0\nroute 0x1002 HOST1.P.PCI_0\n"
                          "route 0x1001 NOWHERE.X.Y\nend\n"));
    EXPECT_EQ("not this bench: the route map lacks SW.B\nend\n",
              answerProbe(topology, tablesOf, "card HOST1.P\nroute 0x1001 HOST1.P.PCI_0\nend\n"));
    EXPECT_EQ("not this bench: no card OTHER.C\nend\n",
              answerProbe(topology, tablesOf, "card HOST1.P\ncard SW.B\ncard OTHER.C\nend\n"));
}

// The request names only the KorvanPCI card, and 0x1001 appears once although the map holds it
// both as traffic and as configuration. Reading the answer, a receiver without a reached line
// counts as not reached. Of the two lost lines for 0x1002 only the first is shown, and not reached
// counts as lost in the total.
TEST(ProbeCommand, ReportsEachReceiverDeliveredOrWhereItWasLost) {
    verify::RouteMap map;
    map.cards = {{"HOST1.P", "KorvanPCI", 0x500, {}}, {"EXT.E", "Extern", 0, {}}};
    verify::MapRoute traffic;
    traffic.idText = "0x1001";
    traffic.kind = "traffic";
    traffic.transmitter = "HOST1.P.PCI_0";
    traffic.receivers = {"EXT.E.ETH", "HOST2.Q.PCI_0"};
    verify::MapRoute configuration = traffic;
    configuration.kind = "configuration";
    verify::MapRoute lost = traffic;
    lost.idText = "0x1002";
    lost.receivers = {"EXT.E.ETH"};
    map.routes = {traffic, configuration, lost};
    EXPECT_EQ("card HOST1.P\nroute 0x1001 HOST1.P.PCI_0\nroute 0x1002 HOST1.P.PCI_0\nend\n",
              probeRequest(map));

    std::vector<ProbeOutcome> outcomes;
    std::string error;
    ASSERT_TRUE(readProbeAnswer(map,
                                "bench ok\nroute 0x1001\nreached EXT.E.ETH\nroute 0x1002\n"
                                "lost SW.B KOR_1: no output\nlost SW.B KOR_2: no entry\nend\n",
                                outcomes, error))
        << error;
    EXPECT_EQ("0x1001 EXT.E.ETH delivered\n0x1001 HOST2.Q.PCI_0 not reached\n"
              "0x1002 EXT.E.ETH lost at SW.B KOR_1: no output\nprobe: 3 receivers, 1 delivered, 2 lost\n",
              renderProbe(outcomes, false));
    EXPECT_EQ("{\"receivers\": [{\"route\": \"0x1001\", \"receiver\": \"EXT.E.ETH\", \"delivered\": true}], "
              "\"delivered\": 1, \"lost\": 0}\n",
              renderProbe({outcomes.front()}, true));

    outcomes.clear();
    // A refusal from the bench becomes the error and the read fails; an answer lacking the 0x1002
    // block fails too.
    EXPECT_FALSE(readProbeAnswer(map, "not this bench: no card OTHER.C\nend\n", outcomes, error));
    EXPECT_EQ("the route map is not the running bench's: no card OTHER.C", error);
    EXPECT_FALSE(readProbeAnswer(map, "bench ok\nroute 0x1001\nend\n", outcomes, error))
        << "an answer too short";
}

} // namespace
} // namespace korvan::vcard
