// The route map of the example bench and of the golden benches against the model the run
// built: every card, link, route and application is there, document lines point at the
// elements, and every hop of every path is a route record of the port it names.
#include "ExploredBench.h"

#include "explore/RouteMap.h"
#include "model/ModelTypes.h"
#include "model/RouteKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

namespace explore_test {
namespace {

using nlohmann::json;

// Cards are named "EQUIPMENT.CARD", the same form the route map's cards and hops use.
std::string cardName(const mwr::Equipment& equipment, const mwr::Card& card) {
    return equipment.name + "." + card.name;
}

// This is a linear search over every card; it returns null when no card has that name.
const mwr::Card* findCard(const mwr::System& system, const std::string& name) {
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            if (cardName(*equipment, *card) == name)
                return card.get();
    return nullptr;
}

// The routes of the System in the map's order: by identifier, then as the System holds them.
std::vector<const mwr::Route*> routesInMapOrder(const mwr::System& system) {
    std::vector<const mwr::Route*> routes;
    for (const auto& route : system.routes)
        routes.push_back(route.get());
    // stable_sort keeps the System's order among routes with equal korvanId. The map is then
    // compared against this list index by index.
    std::stable_sort(routes.begin(), routes.end(),
                     [](const mwr::Route* a, const mwr::Route* b) { return a->korvanId < b->korvanId; });
    return routes;
}

// The record a port holds for a route: its own, or the one it shares with routes of its
// kind (memory-map responses, clock synchronisation routes of one flag).
bool sharesRecord(const mwr::Route& held, const mwr::Route& route) {
    // The first case is identity: the port holds the route's own record.
    if (&held == &route)
        return true;
    // Any two memory-map response routes share one record, so a hop of one response route may land
    // on the record of another.
    if (route.isMmResponseRoute && held.isMmResponseRoute)
        return true;
    // dynamic_cast gives null for routes that are not TsnRoute, so such routes share a record only
    // by identity or by the memory-map flag. Two TSN routes share a record when both carry the
    // same one of the two flags.
    const auto* a = dynamic_cast<const mwr::TsnRoute*>(&held);
    const auto* b = dynamic_cast<const mwr::TsnRoute*>(&route);
    return a != nullptr && b != nullptr &&
           ((a->isTsnMasterToMastersRoute && b->isTsnMasterToMastersRoute) ||
            (a->isTsnMasterToPtpCardsRoute && b->isTsnMasterToPtpCardsRoute));
}

// Returns the port's first record that sharesRecord accepts, or null if none. That record's route
// may differ from the one asked for.
const mwr::Port::RoutePorts* recordFor(const mwr::Port& port, const mwr::Route& route) {
    for (const auto& record : port.routePorts)
        if (sharesRecord(*record->route, route))
            return record.get();
    return nullptr;
}

// Output ports are matched by port name only, not by card.
bool forwardsTo(const mwr::Port::RoutePorts& record, const std::string& out) {
    return std::any_of(record.outputPorts.begin(), record.outputPorts.end(),
                       [&](const mwr::Port* port) { return port->name == out; });
}

// The bench's XML is read again from disk and split into lines, so the map's document line numbers
// can be checked against the text.
std::vector<std::string> sourceLines(const ExploredBench& bench) {
    std::ifstream in(bench.settings.inputPath);
    std::stringstream text;
    text << in.rdbuf();
    return splitLines(text.str());
}

class RouteMapTest : public ::testing::TestWithParam<BenchCase> {
protected:
    void SetUp() override { bench_ = explore(GetParam()); }
    std::unique_ptr<ExploredBench> bench_;
};

TEST_P(RouteMapTest, ListsEveryCardWithItsPortsAndDocumentLine) {
    const json& cards = bench_->map["cards"];
    const std::vector<std::string> xml = sourceLines(*bench_);
    // The map's cards must follow the RAM system's order, equipment by equipment and card by card;
    // index walks both lists together.
    size_t index = 0;
    for (const auto& equipment : bench_->ram().equipments)
        for (const auto& card : equipment->cards) {
            ASSERT_LT(index, cards.size());
            const json& entry = cards[index++];
            EXPECT_EQ(entry["name"], cardName(*equipment, *card));
            EXPECT_EQ(entry["type"], mwr::cardTypeText(card->type));
            EXPECT_EQ(entry["korvanId"], mwr::idText(card->korvanId));
            // Only the number of ports is compared here. The card's line must contain its cardName
            // attribute.
            ASSERT_EQ(entry["ports"].size(), card->ports.size()) << entry["name"];
            const int line = entry["line"].get<int>();
            ASSERT_GE(line, 1);
            EXPECT_NE(lineAt(xml, line).find("cardName=\"" + card->name + "\""), std::string::npos)
                << entry["name"] << " line " << line;
        }
    // The final check that index equals the size shows the map lists no extra cards.
    EXPECT_EQ(index, cards.size());
}

TEST_P(RouteMapTest, ListsEveryLinkAndApplicationAtItsDocumentLine) {
    const std::vector<std::string> xml = sourceLines(*bench_);
    const json& links = bench_->map["links"];
    ASSERT_EQ(links.size(), bench_->ram().links.size());
    for (const json& link : links) {
        // A link's line must contain the last dotted part of its end a: for "RACK1.LS_1.CAN_2",
        // that is "CAN_2".
        const std::string a = link["a"];
        const std::string line = lineAt(xml, link["line"].get<int>());
        EXPECT_NE(line.find(a.substr(a.rfind('.') + 1)), std::string::npos) << a;
        EXPECT_FALSE(link["speed"].get<std::string>().empty());
    }
    const json& applications = bench_->map["applications"];
    ASSERT_EQ(applications.size(), bench_->ram().applications.size());
    for (const json& application : applications) {
        const std::string line = lineAt(xml, application["line"].get<int>());
        EXPECT_NE(line.find("appName=\"" + application["name"].get<std::string>() + "\""), std::string::npos);
    }
}

TEST_P(RouteMapTest, ListsEveryRouteReadOrAddedByIdentifier) {
    const json& routes = bench_->map["routes"];
    const std::vector<const mwr::Route*> model = routesInMapOrder(bench_->ram());
    // Routes read from the document have a line pointing at a <TRAFFIC_ROUTE element and no
    // addedFor. Routes the configurator added have no line and name an existing card in addedFor.
    ASSERT_EQ(routes.size(), model.size());
    const std::vector<std::string> xml = sourceLines(*bench_);
    for (size_t i = 0; i < model.size(); ++i) {
        const json& route = routes[i];
        SCOPED_TRACE(route.dump().substr(0, 200));
        EXPECT_EQ(route["korvanId"], mwr::idText(model[i]->korvanId));
        EXPECT_EQ(route["type"], mwr::routeTypeText(model[i]->type));
        EXPECT_EQ(route["receivers"].size(), model[i]->receivers.size());
        if (route["line"].is_null()) {
            EXPECT_FALSE(route["addedFor"].is_null());
            EXPECT_NE(findCard(bench_->ram(), route["addedFor"]), nullptr);
        } else {
            EXPECT_TRUE(route["addedFor"].is_null());
            EXPECT_EQ(route["kind"], "traffic");
            EXPECT_NE(lineAt(xml, route["line"].get<int>()).find("<TRAFFIC_ROUTE"), std::string::npos);
        }
        // The kind is checked only for routes with one of these three flags. The flags are tested
        // in this order, so a route with several flags expects the first one.
        const char* kind = model[i]->isMmResponseRoute     ? "memory-map response"
                           : model[i]->isConfigRoute       ? "configuration"
                           : model[i]->isStatusReportRoute ? "status report"
                                                           : nullptr;
        if (kind != nullptr) {
            EXPECT_EQ(route["kind"], kind);
        }
    }
}

// Every hop names a port of its card that holds the route, forwarding it by the hop's
// output port; every route record of every port is crossed by some hop of its route.
TEST_P(RouteMapTest, PathsAreTheRouteRecordsOfThePorts) {
    const json& routes = bench_->map["routes"];
    const std::vector<const mwr::Route*> model = routesInMapOrder(bench_->ram());
    // Collects the (port, record route) pairs that hops cross, for the reverse check at the end.
    std::set<std::pair<const mwr::Port*, const mwr::Route*>> crossed;
    for (size_t i = 0; i < model.size(); ++i) {
        const mwr::Route& route = *model[i];
        for (const json& path : routes[i]["paths"]) {
            ASSERT_FALSE(path.empty());
            for (const json& hop : path) {
                SCOPED_TRACE(routes[i]["korvanId"].get<std::string>() + " " + hop.dump());
                const mwr::Card* card = findCard(bench_->ram(), hop["card"]);
                ASSERT_NE(card, nullptr);
                // A hop without an input port is allowed only on a status report route; such a hop
                // has no port to check.
                if (hop["in"].is_null()) {
                    EXPECT_TRUE(route.isStatusReportRoute);
                    continue;
                }
                const mwr::Port* in = card->findPort(hop["in"]);
                ASSERT_NE(in, nullptr);
                const mwr::Port::RoutePorts* record = recordFor(*in, route);
                ASSERT_NE(record, nullptr);
                // The record's route is stored rather than route, because a shared record belongs
                // to another route of the same kind.
                crossed.insert({in, record->route});
                // A hop without an output port is not checked further. Otherwise the record must
                // forward to a port with the hop's output name.
                if (!hop["out"].is_null()) {
                    EXPECT_TRUE(forwardsTo(*record, hop["out"]));
                }
            }
        }
    }
    // This is the reverse direction: every record on every port of the RAM system must have been
    // crossed by some hop.
    for (const auto& equipment : bench_->ram().equipments)
        for (const auto& card : equipment->cards)
            for (const auto& port : card->ports)
                for (const auto& record : port->routePorts)
                    EXPECT_TRUE(crossed.count({port.get(), record->route}))
                        << cardName(*equipment, *card) << "." << port->name << " 0x" << std::hex
                        << record->route->korvanId;
}

TEST_P(RouteMapTest, NamesTheBenchEntryPointAndWarnings) {
    // The bench entry is the full input path that explore built. The entry point is the one given,
    // empty when none. The warnings must be exactly those explore passed to the renderer.
    EXPECT_EQ(bench_->map["format"], mwr::ROUTE_MAP_FORMAT);
    EXPECT_EQ(bench_->map["bench"], bench_->settings.inputPath);
    EXPECT_EQ(bench_->map["entryPoint"], GetParam().entry);
    EXPECT_EQ(bench_->map["warnings"].get<std::vector<std::string>>(), bench_->warnings);
}

// Every route carries its timing: document routes their bounds (the largest receiver's) or
// why they have none, added routes why they are outside; ports that send a document route
// their load.
TEST_P(RouteMapTest, GivesEveryRouteItsTimingAndEverySendingPortItsLoad) {
    for (const json& route : bench_->map["routes"]) {
        SCOPED_TRACE(route["korvanId"].get<std::string>());
        const json& timing = route["timing"];
        // For a document route with a bound, the route's bound must equal the largest receiver
        // bound, and its BAG in ms must be positive. A document route without a bound must say why
        // under "unbounded". An added route's "outside" reason must start with the fixed prefix
        // (rfind at 0 tests for a prefix).
        if (!route["line"].is_null() && timing.contains("boundUs")) {
            double largest = 0;
            for (const json& receiver : timing["receivers"])
                largest = std::max(largest, receiver["boundUs"].get<double>());
            EXPECT_DOUBLE_EQ(timing["boundUs"].get<double>(), largest);
            EXPECT_GT(timing["bagMs"].get<int>(), 0);
        } else if (!route["line"].is_null()) {
            EXPECT_TRUE(timing.contains("unbounded"));
        } else {
            EXPECT_EQ(timing["outside"].get<std::string>().rfind("added by the configurator: ", 0), 0u);
        }
    }
    // Any port that carries timing must also name what it is linked to.
    for (const json& card : bench_->map["cards"])
        for (const json& port : card["ports"])
            if (!port["timing"].is_null()) {
                EXPECT_FALSE(port["linkedTo"].is_null()) << port["name"];
            }
}

INSTANTIATE_TEST_SUITE_P(Benches, RouteMapTest, ::testing::ValuesIn(benchCases()),
                         [](const ::testing::TestParamInfo<BenchCase>& bench) { return bench.param.name; });

// A bus port and its cable show the bus's rate, not the speed every port has by default; a
// device's port without rate of its own shows the rate of the card port at the other end.
TEST(RouteMap, BusPortsAndCablesShowTheirOwnRate) {
    const auto bench =
        explore({"bench_checks", "tests/configurator/driver/data/bench_checks.xml", "HOST1.PCI_1"});
    // ports maps a port's name to its speed. links maps "a - b", in the order the map writes the
    // two ends, to the cable's speed.
    std::map<std::string, std::string> ports, links;
    for (const json& card : bench->map["cards"])
        for (const json& port : card["ports"])
            ports[port["name"]] = port["speed"];
    for (const json& link : bench->map["links"])
        links[link["a"].get<std::string>() + " - " + link["b"].get<std::string>()] = link["speed"];
    // CAN_2 and its cable show 500Kb while ETH_3 keeps 1G. CANBUS.DEV.CAN_0 shows the same 500Kb
    // as RACK1.LS_1.CAN_2, the card port it is cabled to.
    EXPECT_EQ(ports["RACK1.LS_1.CAN_2"], "500Kb");
    EXPECT_EQ(ports["CANBUS.DEV.CAN_0"], "500Kb");
    EXPECT_EQ(ports["RACK1.LS_1.ETH_3"], "1G");
    EXPECT_EQ(links["CANBUS.DEV.CAN_0 - RACK1.LS_1.CAN_2"], "500Kb");
    EXPECT_EQ(links["HOST1.PCI_1.KOR_1 - RACK1.LS_1.KOR_1"], "1G");
    // The bus rate also appears as text in the picture.
    EXPECT_NE(bench->files.picture.find("500Kb"), std::string::npos);

    // In the example bench, the A429 port's speed is checked only where that port appears in the
    // map.
    const auto example = explore({"example", "examples/bench/korvanConfiguration.xml", "HOST1.PCI_1"});
    for (const json& card : example->map["cards"])
        for (const json& port : card["ports"])
            if (port["name"] == "RACK1.LS_1.A429_4") {
                EXPECT_EQ(port["speed"], "100Kb");
            }
}

} // namespace
} // namespace explore_test
