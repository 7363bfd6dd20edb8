/*
 * Checks the System model on a small bench: exact and unique equipment names, lookups between
 * ports, cards, equipments and path names, the exact text of each lookup failure, the linked-port
 * search, the path-name and application-name checks, and how application periods are parsed and
 * applications ordered. SmallBench's SetUp rebuilds the two equipments, their cards, ports and one
 * link before each test. It keeps the pointers returned by the add methods, so tests can compare
 * lookup results by identity.
 */
#include "support/ThrownText.h"
#include "model/Application.h"
#include "model/Exceptions.h"
#include "model/System.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace mwr;

namespace {

// Two equipments; EQP1 holds CARD_1 with ports PORT_A and PORT_B, EQP2 holds CARD_2 with
// PORT_C. One link EQP1.CARD_1.PORT_A - EQP2.CARD_2.PORT_C.
class SmallBench : public ::testing::Test {
protected:
    void SetUp() override {
        // addEquipment and addCard take ownership and return pointers to the stored objects; later
        // lookups are expected to return these same pointers.
        Equipment* eqp1 = system.addEquipment(std::make_unique<Equipment>("EQP1", 1));
        card1 = eqp1->addCard(std::make_unique<Card>("CARD_1", "KorvanPCI", 0));
        portA = addPort(*card1, "PORT_A", 1);
        portB = addPort(*card1, "PORT_B", 2);
        Equipment* eqp2 = system.addEquipment(std::make_unique<Equipment>("EQP2", 2));
        card2 = eqp2->addCard(std::make_unique<Card>("CARD_2", "KorvanLS", 0));
        portC = addPort(*card2, "PORT_C", 1);
        system.links.emplace_back(PathName("EQP1.CARD_1.PORT_A"), PathName("EQP2.CARD_2.PORT_C"));
    }

    // The port is given its name and phyNum before the card takes ownership; the returned pointer
    // is what the path-name lookups must give back.
    static Port* addPort(Card& card, const std::string& name, uint16_t phyNum) {
        auto port = std::make_unique<Port>();
        port->name = name;
        port->phyNum = phyNum;
        return card.addPort(std::move(port));
    }

    // An empty transmitter leaves the route's transmitter unset. The returned pointer lets tests
    // set application names after the route is added.
    Route* addRoute(const std::string& transmitter, const std::string& receiver) {
        auto route = std::make_unique<Route>();
        if (!transmitter.empty())
            route->transmitter = PathName(transmitter);
        route->receivers.push_back(PathName(receiver));
        return system.addRoute(std::move(route));
    }

    System system;
    Card* card1 = nullptr;
    Card* card2 = nullptr;
    Port* portA = nullptr;
    Port* portB = nullptr;
    Port* portC = nullptr;
};

} // namespace

TEST_F(SmallBench, EquipmentNamesAreUniqueAndExact) {
    EXPECT_EQ(system.findEquipment("EQP1")->phyNum, 1);
    // Name lookup is case sensitive, so "eqp1" does not find EQP1.
    EXPECT_EQ(mwr_test::thrownText([&] { system.findEquipment("eqp1"); }), "equipment does not exist : eqp1");
    // The rejected duplicate is not added, so the count stays at two.
    EXPECT_EQ(mwr_test::thrownText([&] { system.addEquipment(std::make_unique<Equipment>("EQP1", 9)); }),
              "Unicity check failed : Equipment EQP1 found multiple times");
    EXPECT_EQ(system.equipments.size(), 2u);
}

TEST_F(SmallBench, ObjectsAndNamesLeadToEachOther) {
    EXPECT_EQ(system.getPathnameForPort(portB), PathName("EQP1", "CARD_1", "PORT_B"));
    // A card's path name has an empty port part.
    EXPECT_EQ(system.getPathnameForCard(card2), PathName("EQP2", "CARD_2", ""));
    EXPECT_EQ(system.getCardForPort(portC), card2);
    EXPECT_EQ(system.getEquipmentForCard(card2)->name, "EQP2");
    // Only the equipment and card parts are used, so a port name that does not exist still
    // resolves the card.
    EXPECT_EQ(system.getCardForPathName(PathName("EQP1.CARD_1.ANY")), card1);
    EXPECT_EQ(system.getPortForPathname(PathName("EQP1.CARD_1.PORT_B")), portB);
}

TEST_F(SmallBench, LookupFailuresNameWhatWasMissing) {
    Port stray;
    stray.name = "STRAY";
    Card strayCard("LOST", "Extern", 0);
    // Each case pairs a call with its exact message. Path names print slash-separated with a
    // trailing slash, so "EQP1.NONE" shows as "EQP1/NONE/". A missing equipment in
    // getPortForPathname surfaces the equipment lookup's own message.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { system.getPathnameForPort(&stray); }, "No pathname was found for the giver port :STRAY"},
        {[&] { system.getPathnameForCard(&strayCard); }, "No pathname was found for the giver card :LOST"},
        {[&] { system.getCardForPort(&stray); }, "No Card was found for the giver port :STRAY"},
        {[&] { system.getEquipmentForCard(&strayCard); }, "No Equipment was found for the giver card :LOST"},
        {[&] { system.getCardForPathName(PathName("EQP1.NONE")); },
         "No card was found for the giver pathname : EQP1/NONE/"},
        {[&] { system.getCardForPathName(PathName("NONE.CARD_1")); },
         "No card was found for the giver pathname : NONE/CARD_1/"},
        {[&] { system.getPortForPathname(PathName("NONE.CARD_1.PORT_A")); },
         "equipment does not exist : NONE"},
        {[&] { system.getPortForPathname(PathName("EQP1.NONE.PORT_A")); },
         "Error getPortForPathname no card found EQP1/NONE/PORT_A"},
        {[&] { system.getPortForPathname(PathName("EQP1.CARD_1.NONE")); },
         "Error getPortForPathname no port found EQP1/CARD_1/NONE"},
        {[&] { system.checkName(PathName("EQP1.NONE.PORT_A")); },
         "Error checkName no card found EQP1/NONE/PORT_A"},
        {[&] { system.checkName(PathName("EQP1.CARD_1")); }, "Error checkName no port found EQP1/CARD_1/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mwr_test::thrownText(c.first), c.second);
}

TEST_F(SmallBench, LinkedPortIsTheOtherEndOfTheFirstLink) {
    // This second link also starts at PORT_A. The search returns the other end of the first link
    // that matches, so PORT_A still leads to PORT_C, while PORT_B is found as the far end of the
    // new link.
    system.links.emplace_back(PathName("EQP1.CARD_1.PORT_A"), PathName("EQP1.CARD_1.PORT_B"));
    EXPECT_EQ(system.getPortLinked(PathName("EQP1.CARD_1.PORT_A")), PathName("EQP2", "CARD_2", "PORT_C"));
    EXPECT_EQ(system.getPortLinked(PathName("EQP2.CARD_2.PORT_C")), PathName("EQP1", "CARD_1", "PORT_A"));
    EXPECT_EQ(system.getPortLinked(PathName("EQP1.CARD_1.PORT_B")), PathName("EQP1", "CARD_1", "PORT_A"));
    // A name that is on no link gives an empty PathName rather than throwing.
    EXPECT_TRUE(system.getPortLinked(PathName("EQP2.CARD_2.NONE")).isEmpty());
}

TEST_F(SmallBench, PathNameCheckCoversLinksTransmittersAndReceivers) {
    addRoute("EQP1.CARD_1.PORT_B", "EQP2.CARD_2.PORT_C");
    addRoute("", "EQP1.CARD_1.PORT_A"); // no transmitter: not checked
    EXPECT_NO_THROW(system.checkPathNames());

    // A receiver naming a missing port fails the check just as a bad transmitter would.
    addRoute("EQP1.CARD_1.PORT_B", "EQP2.CARD_2.PORT_X");
    EXPECT_EQ(mwr_test::thrownText([&] { system.checkPathNames(); }),
              "Error checkName no port found EQP2/CARD_2/PORT_X");
    // Removing the bad route leaves the new link as the only fault, so the next message comes from
    // it alone.
    system.routes.pop_back();
    system.links.emplace_back(PathName("EQP1.CARD_1.PORT_B"), PathName("EQP3.CARD.PORT"));
    EXPECT_EQ(mwr_test::thrownText([&] { system.checkPathNames(); }), "equipment does not exist : EQP3");
}

TEST_F(SmallBench, ApplicationNamesUsedByRoutesMustExist) {
    Route* route = addRoute("EQP1.CARD_1.PORT_B", "EQP2.CARD_2.PORT_C");
    route->producerAppName = "PRODUCER";
    EXPECT_NO_THROW(system.checkAppNames()); // no application at all: producers are free
    // A consumer name is checked even while no application exists.
    route->consumerAppNames = {"CONSUMER"};
    EXPECT_EQ(mwr_test::thrownText([&] { system.checkAppNames(); }),
              "Error checkAppName no app found with the name CONSUMER");

    system.addApplication(std::make_unique<Application>("CONSUMER", "lynkwrApp", "1", Application::PCI));
    // Once any application exists, producer names are checked too.
    EXPECT_EQ(mwr_test::thrownText([&] { system.checkAppNames(); }),
              "Error checkAppName no app found with the name PRODUCER");
    system.addApplication(std::make_unique<Overseer>("PRODUCER"));
    EXPECT_NO_THROW(system.checkAppNames());
}

TEST(Applications, PeriodsTypesAndOrder) {
    // appPeriod is parsed from hex text: "0x80" gives 128 and "0x100" gives 256. The same 0x100 is
    // rejected for a lynkwrApp on a PCI timer.
    EXPECT_EQ(Application("A", "lynkwrApp", "0x80", Application::PCI).period, 128);
    EXPECT_EQ(Application("A", "lynkwrApp", "0x80", Application::CPU).period, 128);
    EXPECT_EQ(Application("A", "vxworksIos", "0x100", Application::CPU).period, 256);
    EXPECT_THROW(Application("A", "lynkwrApp", "0x100", Application::PCI), mwr::mwr_text_exception);
    try {
        // An unknown type word throws a read exception titled "Application value".
        Application("A", "lynkwr", "1", Application::PCI);
        ADD_FAILURE();
    } catch (const mwr_read_exception& error) {
        EXPECT_EQ(error.toString(), "There was an issue during the reading/parsing of the file :\n"
                                    "Application value - Error - App type unknown");
    }
    // An overseer gets type OVERSEER, period 0 and a PCI timer without being told.
    Overseer overseer("SUP");
    EXPECT_EQ(overseer.type, Application::OVERSEER);
    EXPECT_EQ(overseer.period, 0);
    EXPECT_EQ(overseer.timerType, Application::PCI);

    System system;
    system.addApplication(std::make_unique<Overseer>("b"));
    system.addApplication(std::make_unique<Overseer>("B"));
    system.addApplication(std::make_unique<Overseer>("a"));
    std::vector<std::string> names;
    for (const auto& application : system.applications)
        names.push_back(application->name);
    // Applications are kept sorted by plain string order, so uppercase "B" comes before "a". A
    // repeated name throws.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_THROW(system.addApplication(std::make_unique<Overseer>("a")), mwr::mwr_text_exception);
}
