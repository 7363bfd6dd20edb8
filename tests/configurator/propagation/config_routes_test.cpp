// Card identifiers, configuration routes and memory-map responses.
#include "bench_helpers.h"

#include "model/Conversions.h"
#include "propagation/RouteRecordsView.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

namespace mwr::test {
namespace {

// A host (the entry point), a switch and a rack; the switch reaches the rack by a backbone
// link. EXTRA is replaced by each case.
const std::string HOST_SWITCH_RACK = R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card SW.C KorvanBS ARM:ARM:0 P1:KORVAN:1 P2:KORVAN:2:bb
card R1.C KorvanLS ARM:ARM:0 K1:KORVAN:1:bb
link H1.C.K1 SW.C.P1
link SW.C.P2 R1.C.K1
)";

// With H1.C as entry, H1 holds 0x500 and the nearer SW gets 0x501 before R1 gets 0x503. For each
// card numbered N, route N stops at the card and N+1 goes to its INTERNALPORT. Every other port of
// a card gets an mm-response record leading back towards the entry card's PCI port.
TEST(ConfigurationRoutes, OneShortestPathPerCardAndResponsesBack) {
    EXPECT_EQ(recordsOrError(HOST_SWITCH_RACK, "H1.C"),
              "H1/C id=0x500\n"
              "  PCI 0x00 KORVAN [mm-response] -> PCI\n"
              "  PCI 0x500 KORVAN [config] -> stop\n"
              "  PCI 0x501 KORVAN [config] -> K1\n"
              "  PCI 0x502 KORVAN [config] -> K1\n"
              "  PCI 0x503 KORVAN [config] -> K1\n"
              "  PCI 0x504 KORVAN [config] -> K1\n"
              "  K1 0x00 KORVAN [mm-response] -> PCI\n"
              "  PORT_SERVITUDE_4 0x00 KORVAN [mm-response] -> PCI\n"
              "R1/C id=0x503\n"
              "  K1 0x503 KORVAN [config] -> stop\n"
              "  K1 0x504 KORVAN [config] -> INTERNALPORT\n"
              "  PORT_SERVITUDE_4 0x00 KORVAN [mm-response] -> K1\n"
              "  INTERNALPORT 0x00 KORVAN [mm-response] -> K1\n"
              "SW/C id=0x501\n"
              "  P1 0x501 KORVAN [config] -> stop\n"
              "  P1 0x502 KORVAN [config] -> INTERNALPORT\n"
              "  P1 0x503 KORVAN [config] -> P2\n"
              "  P1 0x504 KORVAN [config] -> P2\n"
              "  P2 0x00 KORVAN [mm-response] -> P1\n"
              "  PORT_SERVITUDE_4 0x00 KORVAN [mm-response] -> P1\n"
              "  INTERNALPORT 0x00 KORVAN [mm-response] -> P1\n");
}

// This is the same bench under FLASH_RAM_INIT with responses off. The config records match the
// previous test line for line, while every mm-response record and every PORT_SERVITUDE_4 line is
// gone.
TEST(ConfigurationRoutes, WithoutResponsesNoServitudePortsNorResponseRecords) {
    EXPECT_EQ(recordsOrError(HOST_SWITCH_RACK, "H1.C", TypeSystem::FLASH_RAM_INIT, false),
              "H1/C id=0x500\n"
              "  PCI 0x500 KORVAN [config] -> stop\n"
              "  PCI 0x501 KORVAN [config] -> K1\n"
              "  PCI 0x502 KORVAN [config] -> K1\n"
              "  PCI 0x503 KORVAN [config] -> K1\n"
              "  PCI 0x504 KORVAN [config] -> K1\n"
              "R1/C id=0x503\n"
              "  K1 0x503 KORVAN [config] -> stop\n"
              "  K1 0x504 KORVAN [config] -> INTERNALPORT\n"
              "SW/C id=0x501\n"
              "  P1 0x501 KORVAN [config] -> stop\n"
              "  P1 0x502 KORVAN [config] -> INTERNALPORT\n"
              "  P1 0x503 KORVAN [config] -> P2\n"
              "  P1 0x504 KORVAN [config] -> P2\n");
}

// With an empty entry point, no route is built and every card keeps identifier 0x00 in the view.
TEST(ConfigurationRoutes, WithoutEntryPointNoIdentifiersNorConfiguration) {
    auto system = configuredBench(HOST_SWITCH_RACK, "");
    EXPECT_TRUE(system->routes.empty());
    EXPECT_EQ(describeRouteRecords(*system), "H1/C id=0x00\nR1/C id=0x00\nSW/C id=0x00\n");
}

// Two ways of equal length from the single start port: the configuration route takes the
// first found, an ordinary route both.
TEST(ConfigurationRoutes, EqualPathsFirstFoundOnly) {
    // S1 reaches S4 through S2 and through S3, two hops each way. S4's configuration (0x505,
    // 0x506) leaves S1 by A only. The ordinary route 0x1001 leaves S1 by both A and B and enters
    // S4 by both of its ports.
    auto system = configuredBench(R"(
card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card S1.C KorvanBS P1:KORVAN:1 A:KORVAN:2:bb B:KORVAN:3:bb
card S2.C KorvanBS A:KORVAN:2:bb B:KORVAN:3:bb
card S3.C KorvanBS A:KORVAN:2:bb B:KORVAN:3:bb
card S4.C KorvanBS A:KORVAN:2:bb B:KORVAN:3:bb ARM:ARM:6
link H1.C.K1 S1.C.P1
link S1.C.A S2.C.A
link S1.C.B S3.C.A
link S2.C.B S4.C.A
link S3.C.B S4.C.B
route KORVAN H1.C.PCI S4.C.ARM
)",
                                  "H1.C", TypeSystem::RAM, false);
    // S4 is numbered 0x505: after S2 (0x503, sent out of S1 by A) and before S3 (0x507, sent out
    // by B).
    EXPECT_EQ(system->getCardForPathName(PathName("S4.C"))->korvanId, 0x505);
    EXPECT_EQ(recordsOfCard(*system, "S1/C"), "S1/C id=0x501\n"
                                              "  P1 0x501 KORVAN [config] -> stop\n"
                                              "  P1 0x502 KORVAN [config] -> INTERNALPORT\n"
                                              "  P1 0x503 KORVAN [config] -> A\n"
                                              "  P1 0x504 KORVAN [config] -> A\n"
                                              "  P1 0x505 KORVAN [config] -> A\n"
                                              "  P1 0x506 KORVAN [config] -> A\n"
                                              "  P1 0x507 KORVAN [config] -> B\n"
                                              "  P1 0x508 KORVAN [config] -> B\n"
                                              "  P1 0x1001 KORVAN -> A B\n");
    EXPECT_EQ(recordsOfCard(*system, "S3/C"), "S3/C id=0x507\n"
                                              "  A 0x507 KORVAN [config] -> stop\n"
                                              "  A 0x508 KORVAN [config] -> INTERNALPORT\n"
                                              "  A 0x1001 KORVAN -> B\n");
    EXPECT_EQ(recordsOfCard(*system, "S4/C"), "S4/C id=0x505\n"
                                              "  A 0x505 KORVAN [config] -> stop\n"
                                              "  A 0x506 KORVAN [config] -> INTERNALPORT\n"
                                              "  A 0x1001 KORVAN -> ARM\n"
                                              "  B 0x1001 KORVAN -> ARM\n");
}

// Of SW's ports, only P1 is marked, the port its config routes enter by in the first test. P2,
// towards the rack, is not.
TEST(ConfigurationRoutes, SpeedPortsOfTheFirstConfiguredCard) {
    auto system = configuredBench(HOST_SWITCH_RACK, "H1.C");
    const Card* sw = system->getCardForPathName(PathName("SW.C"));
    std::string marked;
    for (const auto& port : sw->ports)
        if (port->isConfigSpeedPort)
            marked += port->name + " ";
    EXPECT_EQ(marked, "P1 ");
}

// Each case configures a bench and prints every card's identifier in equipment and card order, or
// the error message the configuration stops with.
TEST(CardIdentifiers, AssignedAndChecked) {
    struct Case {
        const char* what;
        std::string bench;
        const char* entry;
        std::string expected; // card lines of the view, or "error: " + message
    };
    // R2 is linked only to an ARINC429 port, so no configuration path reaches it.
    const std::string rackAlone = "card R2.C KorvanLS ARM:ARM:0 A:ARINC429:1\n"
                                  "link R1.C.ARM R2.C.A\n";
    // An id=0x503 written on the entry card is replaced by 0x500, and R1 still gets 0x503. A
    // written 0x501 on SW is kept, and automatic numbering skips it. 0x502 (even), 0x1001 (above)
    // and 0x4FF (below) all give the same range message. An unknown card and an unknown equipment
    // in the entry point fail with different messages.
    const std::vector<Case> cases = {
        {"an entry PCI card always holds 0x500",
         "card H1.C KorvanPCI id=0x503 PCI:PCI:0 K1:KORVAN:1\n" +
             HOST_SWITCH_RACK.substr(HOST_SWITCH_RACK.find("card SW")),
         "H1.C", "H1/C 0x500 R1/C 0x503 SW/C 0x501 "},
        {"document identifiers are kept and skipped",
         "card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1\n"
         "card SW.C KorvanBS id=0x501 ARM:ARM:0 P1:KORVAN:1 P2:KORVAN:2:bb\n"
         "card R1.C KorvanLS ARM:ARM:0 K1:KORVAN:1:bb\n"
         "link H1.C.K1 SW.C.P1\nlink SW.C.P2 R1.C.K1\n",
         "H1.C", "H1/C 0x500 R1/C 0x503 SW/C 0x501 "},
        {"an Extern card gets no identifier and may stay unreachable",
         HOST_SWITCH_RACK + "card X.C Extern E:ETH:1\n", "H1.C",
         "H1/C 0x500 R1/C 0x503 SW/C 0x501 X/C 0x00 "},
        {"a card reached only through ARINC ports is not configured", HOST_SWITCH_RACK + rackAlone, "H1.C",
         "error: Error no route found to configure card R2/C"},
        {"0x500 belongs to the entry point",
         "card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1\ncard SW.C KorvanBS id=0x500 P1:KORVAN:1\n"
         "link H1.C.K1 SW.C.P1\n",
         "H1.C", "error: Error, only the entry point can hold the id 0x500"},
        {"an even identifier",
         "card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1\ncard SW.C KorvanBS id=0x502 P1:KORVAN:1\n"
         "link H1.C.K1 SW.C.P1\n",
         "H1.C",
         "error: Error except the first korvanPCI card, all the ids must be odd and between 0x501 "
         "and 0x1000"},
        {"an identifier above the range",
         "card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1\ncard SW.C KorvanBS id=0x1001 P1:KORVAN:1\n"
         "link H1.C.K1 SW.C.P1\n",
         "H1.C",
         "error: Error except the first korvanPCI card, all the ids must be odd and between 0x501 "
         "and 0x1000"},
        {"an identifier below the range",
         "card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1\ncard SW.C KorvanBS id=0x4FF P1:KORVAN:1\n"
         "link H1.C.K1 SW.C.P1\n",
         "H1.C",
         "error: Error except the first korvanPCI card, all the ids must be odd and between 0x501 "
         "and 0x1000"},
        {"an entry card that does not exist", HOST_SWITCH_RACK, "H1.X",
         "error: Error no card found for the given route H1/X/"},
        {"an entry equipment that does not exist", HOST_SWITCH_RACK, "NOPE.C",
         "error: equipment does not exist : NOPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // viewOrError turns a configurator exception thrown inside the lambda into "error: " +
        // message, so success and failure compare as one string.
        const std::string actual = viewOrError([&] {
            std::string identifiers;
            auto system = configuredBench(c.bench, c.entry);
            for (const auto& equipment : system->equipments)
                for (const auto& card : equipment->cards)
                    identifiers +=
                        equipment->name + "/" + card->name + " " + hexUintToStrComment(card->korvanId) + " ";
            return identifiers;
        });
        EXPECT_EQ(actual, c.expected);
    }
}

// getNextId returns the lowest odd identifier from 0x501 upward that no given card holds, and 0
// once none is free.
TEST(CardIdentifiers, NextFreeOddIdentifier) {
    std::vector<std::unique_ptr<Card>> owned;
    // The vector owns the cards, so the raw pointers handed to getNextId stay valid for the whole
    // test.
    auto cardWith = [&owned](uint16_t id) {
        owned.push_back(std::make_unique<Card>("C", "KorvanLS", 0));
        owned.back()->korvanId = id;
        return owned.back().get();
    };
    System system;
    EXPECT_EQ(system.getNextId({}), 0x501);
    // 0x501 is taken, so the result is 0x503, even though 0x505 above it is also taken. The 0x500
    // card has no effect on the result.
    EXPECT_EQ(system.getNextId({cardWith(0x500), cardWith(0x501), cardWith(0x505)}), 0x503);
    std::vector<Card*> full;
    // Takes every odd value from 0x501 to 0xFFF: (0xFFF - 0x501) / 2 + 1 = 1408 cards.
    for (uint32_t id = 0x501; id <= 0xFFF; id += 2)
        full.push_back(cardWith(static_cast<uint16_t>(id)));
    EXPECT_EQ(full.size(), 1408u);
    EXPECT_EQ(system.getNextId(full), 0);
}

// The first case sets SW.C as entry; it has no PCI port to receive responses. In the second, SW's
// P2 is restricted with only=ARM, and the response route, numbered 0, finds no path.
TEST(MemoryMapResponses, Errors) {
    struct Case {
        const char* what;
        std::string bench;
        const char* entry;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"an entry bench card without PCI port has no receiving port",
         "card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1\ncard SW.C KorvanBS id=0x501 P1:KORVAN:1\n"
         "link H1.C.K1 SW.C.P1\n",
         "SW.C", "error: addMmResponseRoute Error no port found for the given route SW/C/"},
        {"responses blocked on their way back",
         "card H1.C KorvanPCI PCI:PCI:0 K1:KORVAN:1\n"
         "card SW.C KorvanBS ARM:ARM:0 P1:KORVAN:1 P2:KORVAN:2:bb,only=ARM\n"
         "card R1.C KorvanLS ARM:ARM:0 K1:KORVAN:1:bb\n"
         "link H1.C.K1 SW.C.P1\nlink SW.C.P2 R1.C.K1\n",
         "H1.C", "error: ERROR - no path found for trafic route 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(recordsOrError(c.bench, c.entry), c.message);
    }
}

// The entry point on an external card receives the responses on every linked port of it;
// each card's responses reach them only by ports that carry a configuration route.
TEST(MemoryMapResponses, ExternEntryPoint) {
    // The external entry card X.E is linked to S1 twice, by A and by B. C is unlinked.
    const std::string twoLinks = R"(
card X.E Extern A:KORVAN:1 B:KORVAN:2 C:KORVAN:3
card S1.C KorvanBS P1:KORVAN:1 P2:KORVAN:2
link X.E.A S1.C.P1
link X.E.B S1.C.P2
)";
    // Only link setup and the response step run, so the response route can be inspected alone,
    // without the rest of the pipeline.
    auto system = buildBench(twoLinks);
    system->setupLinks();
    system->addMmResponseRoute(PathName("X.E"));
    // addMmResponseRoute appends its route, so it is the last one. Its receivers are X's two
    // linked ports, and C is left out.
    const Route& response = *system->routes.back();
    EXPECT_TRUE(response.isMmResponseRoute);
    EXPECT_FALSE(response.isStatusReportRoute);
    ASSERT_EQ(response.receivers.size(), 2u);
    EXPECT_EQ(response.receivers[0].asString() + " " + response.receivers[1].asString(), "X/E/A X/E/B");
    // Configuration leaves by A only, so nothing carries the responses to B.
    EXPECT_EQ(recordsOrError(twoLinks, "X.E"), "error: ERROR - no path found for trafic route 0");

    // With a single link, configuration and responses both use A and P1, and the bench configures.
    // X keeps 0x00 and holds no records.
    EXPECT_EQ(recordsOrError(R"(
card X.E Extern A:KORVAN:1 C:KORVAN:3
card S1.C KorvanBS P1:KORVAN:1 P2:KORVAN:2
link X.E.A S1.C.P1
)",
                             "X.E"),
              "S1/C id=0x501\n"
              "  P1 0x501 KORVAN [config] -> stop\n"
              "  P1 0x502 KORVAN [config] -> INTERNALPORT\n"
              "  PORT_SERVITUDE_4 0x00 KORVAN [mm-response] -> P1\n"
              "  INTERNALPORT 0x00 KORVAN [mm-response] -> P1\n"
              "X/E id=0x00\n");
}

} // namespace
} // namespace mwr::test
