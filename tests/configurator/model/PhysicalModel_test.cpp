/*
 * Checks the equipment, card and port model. Adding keeps cards and ports sorted by physical
 * number, lookups go by exact name, and type words map to enum values or throw. Tables fix which
 * port kinds each card type takes and which card types each equipment takes. The port subclasses
 * are checked for their starting values.
 */
#include "support/ThrownText.h"
#include "model/Equipment.h"
#include "model/PortKinds.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mwr;

TEST(PhysicalModel, CardsAndPortsStaySortedByPhysicalNumber) {
    Equipment equipment("EQP", 1);
    // FIVE is added before TWO yet ends second, so addCard orders by physical number, not by
    // arrival.
    equipment.addCard(std::make_unique<Card>("FIVE", "KorvanLS", 5));
    equipment.addCard(std::make_unique<Card>("TWO", "KorvanLS", 2));
    EXPECT_EQ(equipment.cards[0]->name, "TWO");
    EXPECT_EQ(equipment.findCard("FIVE"), equipment.cards[1].get());
    // findCard matches names exactly and gives nullptr when none matches.
    EXPECT_EQ(equipment.findCard("five"), nullptr);

    Card& card = *equipment.cards[0];
    auto five = std::make_unique<EthernetPort>();
    five->phyNum = 5;
    five->name = "P5";
    auto two = std::make_unique<Port>();
    two->phyNum = 2;
    two->name = "P2";
    card.addPort(std::move(five));
    card.addPort(std::move(two));
    EXPECT_EQ(card.ports[0]->name, "P2");
    // The EthernetPort subclass sets its own type to ETH, which shows through the base pointer
    // that findPort returns.
    EXPECT_EQ(card.findPort("P5")->type, e_port_type::ETH);
}

TEST(PhysicalModel, TypeWordsAreExact) {
    EXPECT_EQ(Card("C", "KorvanBS", 0).type, TYPE_CARD::KorvanBS);
    EXPECT_TRUE(Card("C", "Extern", 0).isBenchCard() == false);
    EXPECT_TRUE(Card("C", "KorvanPCI", 0).isBenchCard());
    // A word in the wrong case is refused, and the message quotes the word.
    EXPECT_EQ(mwr_test::thrownText([&] { Card card("C", "korvanBS", 0); }),
              "Error - Bad Card type : korvanBS");
    EXPECT_EQ(Port::str2_port_type("FIBER_CHANNEL"), e_port_type::FIBER_CHANNEL);
    EXPECT_EQ(Port::str2_port_type("TSN"), e_port_type::TSN);
    EXPECT_EQ(mwr_test::thrownText([&] { Port::str2_port_type("Eth"); }), "Error - Bad Port type : Eth");
}

TEST(PhysicalModel, WhichCardCarriesWhichPort) {
    struct Case {
        e_port_type port;
        std::string card;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {e_port_type::ETH, "KorvanLS", true},      {e_port_type::PCI, "KorvanLS", false},
        {e_port_type::PCI, "KorvanPCI", true},     {e_port_type::ARM, "KorvanPCI", false},
        {e_port_type::ARM, "KorvanBS", true},      {e_port_type::EXTERN, "KorvanPCI", false},
        {e_port_type::EXTERN, "Extern", true},     {e_port_type::NIOS, "KorvanLS", false},
        {e_port_type::SERVITUDE, "Extern", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPortTypeAllowedOnCard(c.port, c.card), c.allowed)
            << portTypeText(c.port) << " on " << c.card;
    // Extern cards go in a host but not in a rack, KorvanPCI is refused in a rack, and an unknown
    // card type is refused in a host.
    EXPECT_TRUE(isCardTypeAllowedInEquipment("Extern", "host"));
    EXPECT_FALSE(isCardTypeAllowedInEquipment("Extern", "rack"));
    EXPECT_FALSE(isCardTypeAllowedInEquipment("KorvanPCI", "rack"));
    EXPECT_TRUE(isCardTypeAllowedInEquipment("KorvanBS", "korvanswitch"));
    EXPECT_FALSE(isCardTypeAllowedInEquipment("Unknown", "host"));
}

TEST(PhysicalModel, NewPortsHoldTheirAbsentElementDefaults) {
    // A port built without settings starts at 1G; each subclass sets its own kind and its own
    // defaults.
    Port port;
    EXPECT_EQ(port.speed, PortSpeed::SPEED_1G);
    EXPECT_STREQ(speedText(port.speed), "1G");
    AfdxPort afdx;
    EXPECT_EQ(afdx.type, e_port_type::A664P7);
    EXPECT_EQ(afdx.highPriorityBufferSize, 500u);
    EXPECT_EQ(afdx.lowPriorityBufferSize, 8u);
    EXPECT_EQ(afdx.maxDelay, 0);
    EXPECT_EQ(Arinc825Port().dataRate, 5);
    EXPECT_EQ(FiberChannelPort().ipConfiguration, 0x29E);
}

TEST(PhysicalModel, BackboneAt10GIsSeenThroughTheRouteRecords) {
    Port in, slowBackbone, fastBackbone;
    slowBackbone.isBackbone = true;
    fastBackbone.isBackbone = true;
    fastBackbone.speed = PortSpeed::SPEED_10G;
    auto record = std::make_unique<Port::RoutePorts>();
    record->outputPorts = {&slowBackbone};
    in.routePorts.push_back(std::move(record));
    // The slow backbone alone does not count; adding a 10G backbone to the same route record makes
    // the check true.
    EXPECT_FALSE(in.hasRouteTo10GoBB());
    in.routePorts.front()->outputPorts.push_back(&fastBackbone);
    EXPECT_TRUE(in.hasRouteTo10GoBB());
}
