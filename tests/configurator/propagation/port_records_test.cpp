// Route records of one port: which routes share a record, output ports, restrictive ports.
#include "bench_helpers.h"

#include "model/RouteKinds.h"

#include <gtest/gtest.h>

namespace mwr::test {
namespace {

// Writes one bracketed group per record of the port, in record order, holding the names of its
// output ports.
std::string outputsOf(const Port& port) {
    std::string text;
    for (const auto& record : port.routePorts) {
        text += "[";
        for (const Port* out : record->outputPorts)
            text += " " + out->name;
        text += " ]";
    }
    return text;
}

// The returned pointer owns the port. Tests keep it alive while they use plain references or raw
// pointers to it.
std::unique_ptr<Port> named(const std::string& name, e_port_type type = e_port_type::KORVAN) {
    auto port = std::make_unique<Port>(type);
    port->name = name;
    return port;
}

TEST(PortRecords, SharedRecordsAndOutputPorts) {
    auto portA = named("A"), portB = named("B");
    Port &a = *portA, &b = *portB;
    Route first, second;
    Route response1, response2;
    response1.isMmResponseRoute = response2.isMmResponseRoute = true;
    TsnRoute masters1, masters2, cards;
    masters1.isTsnMasterToMastersRoute = masters2.isTsnMasterToMastersRoute = true;
    cards.isTsnMasterToPtpCardsRoute = true;

    struct Step {
        const char* what;
        Route* route;
        Port* out;
        const char* records;
    };
    auto portIn = named("IN");
    Port& in = *portIn;
    // Steps run in order on the same IN port, and each expected text is the whole record list
    // after that step. Worked step: response2 joins response1's record, whose [ A ] becomes [ A B
    // ], instead of opening a new one.
    const std::vector<Step> steps = {
        {"a first route", &first, &a, "[ A ]"},
        {"the same output port twice is kept once", &first, &a, "[ A ]"},
        {"another route has its own record", &second, &b, "[ A ][ B ]"},
        {"a memory-map response", &response1, &a, "[ A ][ B ][ A ]"},
        {"a second response merges into the first one's record", &response2, &b, "[ A ][ B ][ A B ]"},
        {"special TSN routes of one kind share a record", &masters1, &a, "[ A ][ B ][ A B ][ A ]"},
        {"", &masters2, &b, "[ A ][ B ][ A B ][ A B ]"},
        {"the other kind has its own", &cards, &a, "[ A ][ B ][ A B ][ A B ][ A ]"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // addRoute must come before addOutputPort: on EMPTY, which has no route, addOutputPort
        // throws.
        in.addRoute(step.route);
        in.addOutputPort(step.route, step.out);
        EXPECT_EQ(outputsOf(in), step.records);
    }
    EXPECT_TRUE(in.hasRoutes);
    EXPECT_TRUE(a.isUsedAsOutput);
    EXPECT_TRUE(b.isUsedAsOutput);

    // An ordinary route never joins the responses' record.
    auto other = named("OTHER");
    other->addRoute(&response1);
    other->addRoute(&first);
    EXPECT_EQ(other->routePorts.size(), 2u);

    // Removal goes by the very route object only.
    in.removeRoute(&response2);
    in.removeRoute(&second);
    EXPECT_EQ(outputsOf(in), "[ A ][ A B ][ A B ][ A ]");

    auto empty = named("EMPTY");
    EXPECT_EQ(thrownText([&] { empty->addOutputPort(&first, &a); }), "route does not exist for this port");
}

TEST(PortRecords, RestrictivePorts) {
    auto in = named("IN");
    // Names only A as an allowed target. NIOS and SERVITUDE ports pass whatever the list holds,
    // and an empty list lets every port through.
    in->restrictivePorts = {"A"};
    const auto a = named("A"), b = named("B"), nios = named("N", e_port_type::NIOS),
               servitude = named("S", e_port_type::SERVITUDE);
    EXPECT_TRUE(in->canPropagateTo(a.get()));
    EXPECT_FALSE(in->canPropagateTo(b.get()));
    EXPECT_TRUE(in->canPropagateTo(nios.get()));
    EXPECT_TRUE(in->canPropagateTo(servitude.get()));
    in->restrictivePorts.clear();
    EXPECT_TRUE(in->canPropagateTo(b.get()));
}

// A switch that accepts configuration on every port: every identifier from 0x501 to 0x5FF
// from each linked port, the even ones towards its NIOS port; responses go back by all of them.
TEST(DefaultConfiguration, SwitchAcceptsEveryConfigurationIdentifier) {
    auto system = buildBench(R"(
card SW.C KorvanBS P1:KORVAN:1:10G,bb P2:KORVAN:2
card X1.E Extern A:KORVAN:1:10G
card X2.E Extern A:KORVAN:1
link SW.C.P1 X1.E.A
link SW.C.P2 X2.E.A
)");
    // The switch takes identifier 0x501. 0x501 to 0x5FF is 255 identifiers per linked port, so two
    // linked ports give 510 routes, and one more makes the 511 counted at the end.
    system->configureDefaultSystem(PathName("SW.C"));
    const Card* sw = system->getCardForPathName(PathName("SW.C"));
    EXPECT_EQ(sw->korvanId, 0x501);
    const std::string view = recordsOfCard(*system, "SW/C");
    // The first slice checks the view up to P1's 0x503 line: odd 0x501 ends at the switch, and
    // even 0x502 goes to INTERNALPORT.
    EXPECT_EQ(view.substr(0, view.find("  P1 0x503")), "SW/C id=0x501\n"
                                                       "  P1 0x501 KORVAN [config] -> stop\n"
                                                       "  P1 0x502 KORVAN [config] -> INTERNALPORT\n");
    EXPECT_NE(view.find("  P1 0x5FE KORVAN [config] -> INTERNALPORT\n"
                        "  P1 0x5FF KORVAN [config] -> stop\n"
                        "  P2 0x501 KORVAN [config] -> stop\n"),
              std::string::npos);
    // The tail holds the responses: both internal ports send them out by P1 and P2.
    EXPECT_EQ(view.substr(view.find("  PORT_SERVITUDE_4")),
              "  PORT_SERVITUDE_4 0x00 KORVAN [mm-response] -> P1 P2\n"
              "  INTERNALPORT 0x00 KORVAN [mm-response] -> P1 P2\n");
    EXPECT_EQ(system->routes.size(), 1u + 2 * 255);
}

TEST(DefaultConfiguration, EveryPortOfTheEntryCardMustBeLinked) {
    auto system = buildBench(R"(
card H.C KorvanPCI PCI:PCI:0 K1:KORVAN:1
card X1.E Extern A:KORVAN:1
link H.C.K1 X1.E.A
)");
    // Only K1 of card H has a link and its PCI port has none, so the broadcast of responses fails.
    EXPECT_EQ(thrownText([&] { system->configureDefaultSystem(PathName("H.C")); }),
              "addMmResponseRouteBroadcast Error no port linked found ");
}

} // namespace
} // namespace mwr::test
