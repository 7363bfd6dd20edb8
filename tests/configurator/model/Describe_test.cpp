// The words and lines of the context line that follows an error about a bench element.
#include "model/Describe.h"
#include "model/ErrorContext.h"
#include "model/Route.h"
#include "model/System.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mwr;

namespace {

// RACK1.LS_1 declared at line 12 with port KOR_1 at line 14; one link at line 30.
class DescribedBench : public ::testing::Test {
protected:
    // Builds the one card, port and link that the tests describe, each with a recorded line and
    // name as its place, so every expected context can be traced back to these numbers.
    void SetUp() override {
        Equipment* rack = system.addEquipment(std::make_unique<Equipment>("RACK1", 1));
        card = rack->addCard(std::make_unique<Card>("LS_1", "KorvanLS", 0));
        card->place = {12, "RACK1.LS_1"};
        auto kor = std::make_unique<Port>(e_port_type::KORVAN);
        kor->name = "KOR_1";
        kor->place = {14, "RACK1.LS_1.KOR_1"};
        port = card->addPort(std::move(kor));
        system.links.emplace_back(PathName("HOST1.PCI_1.KOR_1"), PathName("RACK1.LS_1.KOR_1"));
        system.linkPlaces.push_back({30, linkName(1)});
    }

    System system;
    Card* card = nullptr;
    Port* port = nullptr;
};

// Compares only the line and the element words of a context, not the printed form that contextLine
// makes.
void expectContext(const ErrorContext& context, int line, const std::string& element) {
    EXPECT_EQ(context.line, line);
    EXPECT_EQ(context.element, element);
}

} // namespace

TEST_F(DescribedBench, DocumentElementsByTheirNamesAndLines) {
    expectContext(describe(*card), 12, "card RACK1.LS_1");
    expectContext(describe(*port), 14, "port RACK1.LS_1.KOR_1");
    expectContext(describeLink(system, 0), 30,
                  "PORTS_LINK #1 between HOST1.PCI_1.KOR_1 and RACK1.LS_1.KOR_1");
    Route route;
    route.place = {41, routeName(3)};
    route.transmitter = PathName("HOST1.PCI_1.PCI_0");
    route.receivers = {PathName("RACK1.LS_1.ARM_0"), PathName("RACK1.LS_1.KOR_1")};
    expectContext(describe(system, route), 41,
                  "TRAFFIC_ROUTE #3 from HOST1.PCI_1.PCI_0 to RACK1.LS_1.ARM_0, RACK1.LS_1.KOR_1");
}

// A route the configurator added has no line of its own: the context names the card it serves,
// at that card's line, and says who added it.
TEST_F(DescribedBench, AddedRoutesByTheCardTheyServe) {
    struct Case {
        const char* name;
        const Route* route;
        int line;
        std::string element;
    };
    // The two-name constructor makes a configuration route and the one-name constructor makes a
    // status report route; describe words these as "configuration of" and "status report to".
    Route configuration(PathName("HOST1", "PCI_1", ""), PathName("RACK1", "LS_1", ""));
    Route statusReport(PathName("RACK1", "LS_1", "KOR_1"));
    Route elsewhere(PathName("HOST1", "PCI_1", ""), PathName("HOST9", "PCI_9", ""));
    const std::vector<Case> cases = {
        {"configuration", &configuration, 12,
         "configuration of RACK1.LS_1, a route added by the configurator for card RACK1.LS_1"},
        {"status report", &statusReport, 12,
         "status report to RACK1.LS_1.KOR_1, a route added by the configurator for card RACK1.LS_1"},
        {"card not in the bench", &elsewhere, 0,
         "configuration of HOST9.PCI_9, a route added by the configurator for card HOST9.PCI_9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectContext(describe(system, *c.route), c.line, c.element);
    }
}

TEST(ContextLine, NamesTheFileThenTheLineWhenThereIsOne) {
    EXPECT_EQ(contextLine("bench.xml", {42, "application APP1"}),
              "  at bench.xml, line 42: application APP1");
    EXPECT_EQ(contextLine("/tmp/b.xml", {0, "port X.Y.NIOS, added by the configurator"}),
              "  at /tmp/b.xml: port X.Y.NIOS, added by the configurator");
}
