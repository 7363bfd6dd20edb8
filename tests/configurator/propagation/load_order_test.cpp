// Configuration paths and the order in which the cards are loaded: a card's configuration
// crosses only cards loaded before it when the bench allows it, and is warned about when not.
#include "bench_helpers.h"

#include "propagation/LoadOrder.h"
#include "propagation/SearchIndex.h"

#include <gtest/gtest.h>

namespace mwr::test {
namespace {

// The cards crossed by the recorded paths of route `id`, one path a line: "H1.C S0.C S1.C".
std::string crossedCards(System& system, uint16_t id) {
    std::string lines;
    for (const RecordedPath& recorded : system.recordedPaths) {
        if (recorded.route->korvanId != id)
            continue;
        const Card* last = nullptr;
        for (const Hop& hop : recorded.path) {
            Card* crossed = system.searchIndex().cardOf(hop.in != nullptr ? hop.in : hop.out);
            if (crossed != last)
                lines += (last == nullptr ? "" : " ") + dottedName(system.getPathnameForCard(crossed));
            last = crossed;
        }
        lines += "\n";
    }
    return lines;
}

struct Crossing {
    uint16_t id;
    const char* cards;
};

void expectCrossings(System& system, const std::vector<Crossing>& crossings) {
    for (const Crossing& crossing : crossings)
        EXPECT_EQ(crossedCards(system, crossing.id), std::string(crossing.cards) + "\n") << crossing.id;
}

std::string warningTexts(System& system) {
    std::string texts;
    for (const LoadOrderWarning& warning : loadOrderWarnings(system))
        texts += warning.text + "\n";
    return texts;
}

// A ring of five switches behind the entry host. The cards are numbered round the ring from
// S0 through S4 (0x503), S3, S2 (0x507) to S1 (0x509), but the shortest way to S2 goes the
// other way, through S1, which is loaded after S2.
const std::string RING = R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card S0.C KorvanBS P1:KORVAN:1 A:KORVAN:2:bb B:KORVAN:3:bb
card S1.C KorvanBS A:KORVAN:2:bb B:KORVAN:3:bb
card S2.C KorvanBS A:KORVAN:2:bb B:KORVAN:3:bb
card S3.C KorvanBS A:KORVAN:2:bb B:KORVAN:3:bb
card S4.C KorvanBS A:KORVAN:2:bb B:KORVAN:3:bb
link H1.C.K1 S0.C.P1
link S0.C.B S1.C.A
link S1.C.B S2.C.A
link S2.C.B S3.C.A
link S3.C.B S4.C.A
link S4.C.B S0.C.A
)";

TEST(LoadOrder, ConfigurationGoesTheLongWayRoundThroughEarlierCards) {
    auto system = configuredBench(RING, "H1.C", TypeSystem::RAM, false);
    // S2 and its processor port the long way round, through S4 and S3; the others the
    // shortest way.
    expectCrossings(*system, {{0x503, "H1.C S0.C S4.C"},
                              {0x505, "H1.C S0.C S4.C S3.C"},
                              {0x507, "H1.C S0.C S4.C S3.C S2.C"},
                              {0x508, "H1.C S0.C S4.C S3.C S2.C"},
                              {0x509, "H1.C S0.C S1.C"}});
    EXPECT_EQ(warningTexts(*system), "");
}

// The entry host reaches A by K1 and B by K2; from A the only way to B crosses C, numbered
// after B. The first start port offers no way in load order: the second one does.
TEST(LoadOrder, LaterStartPortOffersTheWayInLoadOrder) {
    auto system = configuredBench(R"(
card E.C KorvanPCI PCI:PCI:0 K1:KORVAN:1 K2:KORVAN:2
card A.C KorvanBS P1:KORVAN:1 P2:KORVAN:2:bb
card B.C KorvanBS P1:KORVAN:1 P2:KORVAN:2:bb
card C.C KorvanBS P1:KORVAN:1:bb P2:KORVAN:2:bb
link E.C.K1 A.C.P1
link E.C.K2 B.C.P1
link A.C.P2 C.C.P1
link C.C.P2 B.C.P2
)",
                                  "E.C", TypeSystem::RAM, false);
    expectCrossings(*system, {{0x503, "E.C B.C"}, {0x504, "E.C B.C"}, {0x505, "E.C A.C C.C"}});
    EXPECT_EQ(warningTexts(*system), "");
}

// Identifiers from the document that no way respects: the configuration keeps the shortest
// way and the card is warned about once, not once more for its processor port.
TEST(LoadOrder, NoWayInLoadOrderKeepsTheShortestAndWarnsOnce) {
    auto system = configuredBench(R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card S1.C KorvanBS id=0x505 P1:KORVAN:1 P2:KORVAN:2:bb
card S2.C KorvanBS id=0x503 P1:KORVAN:1:bb
link H1.C.K1 S1.C.P1
link S1.C.P2 S2.C.P1
)",
                                  "H1.C", TypeSystem::RAM, false);
    expectCrossings(*system, {{0x503, "H1.C S1.C S2.C"}, {0x504, "H1.C S1.C S2.C"}});
    EXPECT_EQ(warningTexts(*system), "Warning : the configuration of the card S2.C (0x503) crosses the card "
                                     "S1.C (0x505), which is loaded after it: the load stops there\n");
}

} // namespace
} // namespace mwr::test
