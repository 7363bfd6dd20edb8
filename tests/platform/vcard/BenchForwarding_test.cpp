/*
 * Checks the bench model read from a topology document and the forwarding walk over it.
 * readTopology turns the star bench into cards, ports and cables, tablesWith builds each card's
 * port words from a short list of entries, and forwardFrame or forwardLoadFrame walks a route from
 * HOST1 across those tables. Each walk returns a Journey: describe renders it to one comparable
 * string, and countJourney adds it into per-card traffic counters. A null table pointer stands for
 * a card holding no words, so one entry list serves both loaded and fresh cards. The last test
 * feeds broken documents and checks the start of each refusal.
 */
#include "vcard/BenchForwarding.h"
#include "vcard/BenchTopology.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace korvan::vcard {
namespace {

// Three hosts around one switch (tests/platform/benches/star.xml).
const std::string kStarBench = KORVAN_SOURCE_DIR "/tests/platform/benches/star.xml";

// The enumerators double as indices into topology.cards, so their order must match the card order
// readTopology reports for star.xml; the first test pins that order by name.
enum Card : size_t { kHost1, kSwitch, kHost2, kHost3, kCards };
const char *const kCardNames[] = {"HOST1.PCI_1", "SWITCH.BS_1", "HOST2.PCI_2", "HOST3.PCI_3"};
// The route most cases follow; 0x1002 serves as a route that no entry names.
constexpr uint16_t kRoute = 0x1001;

// One port entry: the route mapped at an index of the port, and its destination bits; the
// card holds a storage word for the index unless told otherwise.
struct Entry {
    Card card;
    unsigned port;
    uint16_t route;
    // Destination bits. In the expected results below, bit n sends the frame out of port n: 0x4 on
    // HOST1 leaves by KOR_2, and 0x100 on the switch by its port 8.
    uint32_t outputs;
    bool stored = true;
};

// Writes text to a fresh temporary file made by mkstemp and returns its path, which the caller
// removes; the descriptor is closed at once and the file reopened by name as a stream.
std::string writeBench(const char *text) {
    char name[] = "/tmp/korvan-bench-XXXXXX";
    const int fd = ::mkstemp(name);
    ::close(fd);
    std::ofstream(name) << text;
    return name;
}

// On a read failure the test is marked failed, but an empty topology comes back, so the callers'
// own checks fail instead of the run stopping.
BenchTopology starBench() {
    std::string error;
    auto topology = readTopology(kStarBench, error);
    EXPECT_TRUE(topology) << error;
    return topology ? *topology : BenchTopology{};
}

// Builds one table per card, so every card is present even without entries. Each entry takes the
// next index of its card and port and adds two port words. The first has 0x4000 plus the index in
// the top 16 bits, the index in bits 32 to 47 and the route below. The second has 0x6000 plus the
// index on top and the output bits below. The first entry of a port gets index 0x30, giving
// 0x4030003000000000 | route and 0x6030000000000000 | outputs.
std::vector<cardmodel::CardTable> tablesWith(const std::vector<Entry> &entries) {
    std::vector<cardmodel::CardTable> tables(kCards);
    // One counter per card and port, starting at 0x30, so ports must stay below 32; a second entry
    // on the same port gets index 0x31.
    std::vector<uint16_t> nextIndex(kCards * 32, 0x30);
    for (const Entry &entry : entries) {
        cardmodel::PortTable &port = tables[entry.card].ports[static_cast<uint8_t>(entry.port)];
        port.comset = static_cast<uint8_t>(entry.port);
        const uint64_t index = nextIndex[entry.card * 32 + entry.port]++;
        cardmodel::addPortWord(port, ((0x4000 + index) << 48) | (index << 32) | entry.route);
        cardmodel::addPortWord(port, ((0x6000 + index) << 48) | entry.outputs);
        // A stored entry adds a storage word at the same index to the card's base-station words.
        // The cases below show this lets a host card keep a frame whose entry names no port.
        if (entry.stored)
            cardmodel::addBaseStationWord(tables[entry.card], ((0x8000 + index) << 48) | 0x080100000080);
    }
    return tables;
}

// The journey as text: delivered hosts, then "CARD PORT: reason" per drop.
std::string describe(const BenchTopology &topology, const Journey &journey) {
    // The order is fixed: takers, the sender's own copy, deliveries, then drops, each ended by ";
    // ". A journey with nothing in it gives an empty string.
    std::ostringstream out;
    for (size_t card : journey.takers)
        out << "taken by " << topology.cards[card].name << "; ";
    if (journey.own)
        out << "own; ";
    for (size_t card : journey.deliveries)
        out << "to " << topology.cards[card].name << "; ";
    for (const Drop &drop : journey.drops)
        out << topology.cards[drop.card].name << ' ' << drop.port << ": " << dropReasonText(drop.reason)
            << "; ";
    return out.str();
}

// The star bench gives four cards in document order. The external computer is no card, only a
// switch port marked as leaving the bench. Switch port 2 is cabled to port 1 of HOST2, and HOST1's
// port 2 has no cable, which the no-cable case below relies on.
TEST(BenchTopology, PlaysTheBenchCardsWithTheirCablesAndHosts) {
    const BenchTopology topology = starBench();
    ASSERT_EQ(size_t{kCards}, topology.cards.size()) << "the external computer is no bench card";
    for (size_t card = 0; card < kCards; ++card)
        EXPECT_EQ(kCardNames[card], topology.cards[card].name);
    EXPECT_EQ((std::vector<size_t>{kHost1, kHost2, kHost3}), topology.hostCards);
    EXPECT_EQ(0, topology.cards[kHost2].socketIndex);
    const BenchCardPort &switchToHost2 = topology.cards[kSwitch].ports[2];
    ASSERT_TRUE(switchToHost2.cable);
    EXPECT_EQ((PortPlace{kHost2, 1}), *switchToHost2.cable);
    EXPECT_TRUE(topology.cards[kSwitch].ports[4].leavesBench);
    EXPECT_FALSE(topology.cards[kHost1].ports[2].cable);
}

TEST(BenchForwarding, FollowsTheLoadedEntriesFromCardToCard) {
    // Each card forwards the route from the port it arrives on. HOST1 sends from port 0 (PCI_0) to
    // bit 1, and the switch sends from KOR_1 to bits 2 and 3, towards HOST2 and HOST3. Each of
    // those two sends to bit 0, its own host.
    const std::vector<Entry> toBothHosts = {{kHost1, 0, kRoute, 0x2},
                                            {kSwitch, 1, kRoute, 0xC},
                                            {kHost2, 1, kRoute, 0x1},
                                            {kHost3, 1, kRoute, 0x1}};
    struct Case {
        const char *name;
        std::vector<Entry> entries;
        std::set<size_t> notLoaded;
        uint32_t route;
        std::string expected;
    };
    // 0x11001 differs from kRoute only above 16 bits and still finds no entry, so a channel is not
    // cut down to a 16-bit route. The switch's 0x6 and HOST2's 0x3 include the port the frame came
    // in by, and that copy yields neither a delivery nor a drop. A zero-output entry delivers on a
    // host card that stores the index and reports no output when it does not, or when it is the
    // sender's own entry.
    const std::vector<Case> cases = {
        {"a route with two receivers on two hosts arrives at both",
         toBothHosts,
         {},
         kRoute,
         "to HOST2.PCI_2; to HOST3.PCI_3; "},
        {"a route the switch does not know",
         {{kHost1, 0, 0x1002, 0x2}},
         {},
         0x1002,
         "SWITCH.BS_1 KOR_1: no entry; "},
        {"a route the host card does not know", toBothHosts, {}, 0x1002, "HOST1.PCI_1 PCI_0: no entry; "},
        {"a channel beyond the route identifiers", toBothHosts, {}, 0x11001, "HOST1.PCI_1 PCI_0: no entry; "},
        {"a host card without words", toBothHosts, {kHost1}, kRoute, "HOST1.PCI_1 PCI_0: not loaded; "},
        {"a switch without words", toBothHosts, {kSwitch}, kRoute, "SWITCH.BS_1 KOR_1: not loaded; "},
        {"an entry naming no port",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x0}},
         {},
         kRoute,
         "SWITCH.BS_1 KOR_1: no output; "},
        {"a host card keeping the frame in its storage for its host",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x4}, {kHost2, 1, kRoute, 0x0}},
         {},
         kRoute,
         "to HOST2.PCI_2; "},
        {"the sender's own entry naming no port: not kept for the sender",
         {{kHost1, 0, kRoute, 0x0}},
         {},
         kRoute,
         "HOST1.PCI_1 PCI_0: no output; "},
        {"a host card entry naming no port and no storage",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x4}, {kHost2, 1, kRoute, 0x0, false}},
         {},
         kRoute,
         "HOST2.PCI_2 KOR_1: no output; "},
        {"an output port without cable",
         {{kHost1, 0, kRoute, 0x4}},
         {},
         kRoute,
         "HOST1.PCI_1 KOR_2: no cable; "},
        {"an output port the card does not have",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x100}},
         {},
         kRoute,
         "SWITCH.BS_1 8: no cable; "},
        {"back out by the port it came in: no second crossing",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x6}, {kHost2, 1, kRoute, 0x3}},
         {},
         kRoute,
         "to HOST2.PCI_2; "},
        {"out to the external computer: leaves the bench",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x10}},
         {},
         kRoute,
         ""},
        {"to its own host: its own copy, no delivery", {{kHost1, 0, kRoute, 0x1}}, {}, kRoute, "own; "},
        {"to the switch's processor: kept by the card",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x1}},
         {},
         kRoute,
         ""},
        {"a configuration route ending at the card", {{kHost1, 0, kRoute, 0xFFFFFFFE}}, {}, kRoute, ""},
    };
    const BenchTopology topology = starBench();
    for (const Case &c : cases) {
        const auto tables = tablesWith(c.entries);
        std::vector<const cardmodel::CardTable *> tablesOf;
        // Each case rebuilds the tables, and a card in notLoaded gets a null pointer, which the
        // walk reports as not loaded.
        for (size_t card = 0; card < kCards; ++card)
            tablesOf.push_back(c.notLoaded.count(card) ? nullptr : &tables[card]);
        EXPECT_EQ(c.expected, describe(topology, forwardFrame(topology, tablesOf, c.route, kHost1)))
            << c.name;
    }
}

// A load frame written on HOST1's card, by the words the cards hold: the first card without
// words on its way takes it, or the card whose entry keeps it.
TEST(BenchForwarding, TakesALoadFrameWhereTheWordsLeadIt) {
    struct Case {
        const char *name;
        std::vector<Entry> entries;
        std::set<size_t> notLoaded;
        const char *expected;
    };
    const std::set<size_t> allFresh{kHost1, kSwitch, kHost2, kHost3};
    // A card with a null table takes the frame as soon as the walk reaches it. A loaded card takes
    // it when its entry names no port or carries 0xFFFFFFFE, and a bit 0 entry on a host card's
    // input hands it to that card. With every card fresh, HOST1 is reached first and takes it.
    const std::vector<Case> cases = {
        {"every card fresh: the entry card", {}, allFresh, "taken by HOST1.PCI_1; "},
        {"the switch still fresh",
         {{kHost1, 0, kRoute, 0x2}},
         {kSwitch, kHost2, kHost3},
         "taken by SWITCH.BS_1; "},
        {"through the loaded switch to a fresh host",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x4}},
         {kHost2, kHost3},
         "taken by HOST2.PCI_2; "},
        {"kept by the switch",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0xFFFFFFFE}},
         {},
         "taken by SWITCH.BS_1; "},
        {"an entry naming no port: the route ends at the switch",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x0}},
         {},
         "taken by SWITCH.BS_1; "},
        {"no entry on the loaded switch: no card takes it",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, 0x1002, 0x4}},
         {},
         "SWITCH.BS_1 KOR_1: no entry; "},
        {"to a host card's PCI port: the card's own processor takes it",
         {{kHost1, 0, kRoute, 0x2}, {kSwitch, 1, kRoute, 0x4}, {kHost2, 1, kRoute, 0x1}},
         {},
         "taken by HOST2.PCI_2; "},
    };
    const BenchTopology topology = starBench();
    for (const Case &c : cases) {
        const auto tables = tablesWith(c.entries);
        std::vector<const cardmodel::CardTable *> tablesOf;
        for (size_t card = 0; card < kCards; ++card)
            tablesOf.push_back(c.notLoaded.count(card) ? nullptr : &tables[card]);
        EXPECT_EQ(c.expected, describe(topology, forwardLoadFrame(topology, tablesOf, kRoute, kHost1)))
            << c.name;
    }
}

TEST(BenchForwarding, CountsDeliveriesAndDropsPerCardAndPort) {
    // Counting the same journey twice doubles every counter, so the two no-entry drops become 4
    // and the one no-cable drop becomes 2. The own copy counts on the origin card, and each
    // delivery only on the receiving card.
    std::vector<CardTraffic> traffic(kCards);
    Journey journey;
    journey.origin = kHost1;
    journey.own = true;
    journey.deliveries = {kHost2};
    journey.drops = {{kSwitch, "KOR_3", DropReason::NoEntry},
                     {kSwitch, "KOR_3", DropReason::NoEntry},
                     {kSwitch, "KOR_3", DropReason::NoCable}};
    countJourney(journey, traffic);
    countJourney(journey, traffic);
    EXPECT_EQ(2u, traffic[kHost2].delivered);
    EXPECT_EQ(2u, traffic[kHost1].own);
    EXPECT_EQ(0u, traffic[kHost1].delivered);
    EXPECT_EQ(4u, traffic[kSwitch].dropped["KOR_3"]["no entry"]);
    EXPECT_EQ(2u, traffic[kSwitch].dropped["KOR_3"]["no cable"]);
    // Drops are keyed by port name, then by reason text; a card with no drops keeps an empty map.
    EXPECT_TRUE(traffic[kHost1].dropped.empty());
}

TEST(BenchTopology, RefusesABenchItCannotPlay) {
    struct Case {
        const char *document;
        std::string expected;
    };
    // Each document fails at a different stage: no PCI card, a PCI card without a PCI port, an
    // eqpPhyNum that is no number, an unclosed document, and a repeated equipment name.
    const std::vector<Case> cases = {
        {"<KORVAN_CONFIGURATION><PHYSICAL_ARCHITECTURE><EQUIPMENTS_LIST>"
         "<EQUIPMENT eqpName=\"S\"><CARDS_LIST><CARD cardName=\"B\" cardType=\"KorvanBS\"/>"
         "</CARDS_LIST></EQUIPMENT></EQUIPMENTS_LIST></PHYSICAL_ARCHITECTURE></KORVAN_CONFIGURATION>",
         "no KorvanPCI card in the bench"},
        {"<KORVAN_CONFIGURATION><PHYSICAL_ARCHITECTURE><EQUIPMENTS_LIST>"
         "<EQUIPMENT eqpName=\"H\"><CARDS_LIST><CARD cardName=\"P\" cardType=\"KorvanPCI\"><PORTS_LIST>"
         "<PORT portName=\"K\" portType=\"KORVAN\" portPhyNum=\"0x1\"/></PORTS_LIST></CARD>"
         "</CARDS_LIST></EQUIPMENT></EQUIPMENTS_LIST></PHYSICAL_ARCHITECTURE></KORVAN_CONFIGURATION>",
         "a KorvanPCI card without PCI port: H.P"},
        {"<KORVAN_CONFIGURATION><PHYSICAL_ARCHITECTURE><EQUIPMENTS_LIST>"
         "<EQUIPMENT eqpName=\"H\" eqpPhyNum=\"zz\"><CARDS_LIST><CARD cardName=\"P\"/>"
         "</CARDS_LIST></EQUIPMENT></EQUIPMENTS_LIST></PHYSICAL_ARCHITECTURE></KORVAN_CONFIGURATION>",
         "bad eqpPhyNum zz on line 1"},
        {"<KORVAN_CONFIGURATION>", "cannot read the bench document: "},
        // Two equipments of one name would share a host folder and card names.
        {"<KORVAN_CONFIGURATION><PHYSICAL_ARCHITECTURE><EQUIPMENTS_LIST>"
         "<EQUIPMENT eqpName=\"H\"><CARDS_LIST><CARD cardName=\"P\" cardType=\"KorvanPCI\"><PORTS_LIST>"
         "<PORT portName=\"PCI_0\" portType=\"PCI\" "
         "portPhyNum=\"0x0\"/></PORTS_LIST></CARD></CARDS_LIST></EQUIPMENT>"
         "<EQUIPMENT eqpName=\"H\"><CARDS_LIST><CARD cardName=\"Q\" cardType=\"KorvanPCI\"><PORTS_LIST>"
         "<PORT portName=\"PCI_0\" portType=\"PCI\" "
         "portPhyNum=\"0x0\"/></PORTS_LIST></CARD></CARDS_LIST></EQUIPMENT>"
         "</EQUIPMENTS_LIST></PHYSICAL_ARCHITECTURE></KORVAN_CONFIGURATION>",
         "two equipments named H"},
    };
    for (const Case &c : cases) {
        const std::string path = writeBench(c.document);
        std::string error;
        EXPECT_FALSE(readTopology(path, error)) << c.document;
        // Only the start of the message is compared, so text the reader appends after the expected
        // part, as for the unclosed document, does not matter; the prefix must still name the file
        // path.
        EXPECT_EQ("cannot read the bench " + path + ": " + c.expected,
                  error.substr(0, ("cannot read the bench " + path + ": " + c.expected).size()))
            << c.document;
        std::remove(path.c_str());
    }
}

} // namespace
} // namespace korvan::vcard
