/*
 * Checks the JSON that renderBenchStateJson writes from per-card states, topology names and
 * traffic counters. Each card bound to an id appears under that id in lower-case hex, with its
 * state fields, name and traffic. When two cards hold the same id, the earlier one in card order
 * keeps it, and the later one joins the cards without an id, listed in card order. Names are
 * escaped for quotes and backslashes, and drop ports come out sorted, KOR_1 before KOR_2, whatever
 * order they were counted in.
 */
#include "vcard/BenchStateFile.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

BenchCard cardNamed(const std::string &name) {
    BenchCard card;
    card.name = name;
    return card;
}

// The third card took frames of the id the first took before it: the first is listed under it.
TEST(BenchStateFile, ListsEachCardUnderTheIdItTookAndTheOthersByName) {
    BenchTopology topology;
    topology.cards = {cardNamed("HOST1.PCI_1"), cardNamed("SW \"A\".BS\\1"), cardNamed("HOST3.PCI_1"),
                      cardNamed("SW2.BS_1")};
    std::vector<BenchState> states(4);
    states[0].cards[0x500] = CardState{};
    states[2].cards[0x500] = CardState{};
    states[3].cards[0x7FF] = CardState{};
    std::vector<CardTraffic> traffic(4);
    traffic[0].delivered = 3;
    traffic[0].own = 2;
    traffic[0].dropped["KOR_2"]["no cable"] = 1;
    traffic[0].dropped["KOR_1"]["no entry"] = 2;
    traffic[1].dropped["KOR_1"]["not loaded"] = 4;
    // The state fields of a default CardState, shared by both bound cards.
    const std::string fields = "\"blocks\": 0, \"counter\": 0, \"vector\": 0, \"equipment\": 0,"
                               " \"card\": 0, \"flashStamp\": 0, \"lastReset\": 0,"
                               " \"authenticated\": false";
    EXPECT_EQ(
        "{\"cards\": {\"0x500\": {" + fields +
            ", \"name\": \"HOST1.PCI_1\", \"delivered\": 3, \"own\": 2, \"dropped\": {\"KOR_1\":"
            " {\"no entry\": 2}, \"KOR_2\": {\"no cable\": 1}}}, \"0x7ff\": {" +
            fields +
            ", \"name\": \"SW2.BS_1\", \"delivered\": 0, \"own\": 0, \"dropped\": {}}}, \"unbound\": {\"SW "
            "\\\"A\\\".BS\\\\1\":"
            " {\"delivered\": 0, \"own\": 0, \"dropped\": {\"KOR_1\": {\"not loaded\": 4}}}, "
            "\"HOST3.PCI_1\": "
            "{\"delivered\": 0,"
            " \"own\": 0, \"dropped\": {}}}}\n",
        renderBenchStateJson(states, topology, traffic));
}

} // namespace
} // namespace korvan::vcard
