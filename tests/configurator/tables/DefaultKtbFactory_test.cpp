// The default configuration's kinds and bench.
#include "tables/DefaultKtbFactory.h"

#include "TableBench.h"

#include "model/Card.h"
#include "model/Equipment.h"
#include "model/System.h"

#include <gtest/gtest.h>

namespace mwr {
namespace {

TEST(DefaultKtbFactory, KindSpellings) {
    using F = mwr_default_ktb_factory;
    // Accepted: all lower case, a leading capital, all upper case; mixed case, a trailing space,
    // an empty string and other words all throw the same message.
    const std::vector<std::pair<std::string, F::TYPE_KTB>> accepted = {
        {"lumisel", F::lumisel}, {"Lumisel", F::lumisel}, {"LUMISEL", F::lumisel},
        {"tandrel", F::tandrel}, {"Tandrel", F::tandrel}, {"TANDREL", F::tandrel}};
    for (const auto& c : accepted)
        EXPECT_EQ(F::strToType(c.first), c.second) << c.first;
    for (const char* refused : {"lUMISEL", "tandrel ", "", "LumiSel", "other"})
        EXPECT_EQ(thrownText([&] { F::strToType(refused); }),
                  "ktb type not known, choices available are lumisel or tandrel")
            << refused;
}

// Names in the order system.equipments holds them.
std::vector<std::string> equipmentNames(const System& system) {
    std::vector<std::string> names;
    for (const auto& equipment : system.equipments)
        names.push_back(equipment->name);
    return names;
}

// Physical numbers of the ports on EQP_1's first card, in the order the card holds them.
std::vector<uint16_t> switchPorts(const System& system) {
    std::vector<uint16_t> ports;
    for (const auto& port : system.findEquipment("EQP_1")->cards.front()->ports)
        ports.push_back(port->phyNum);
    return ports;
}

TEST(DefaultKtbFactory, Benches) {
    struct Case {
        mwr_default_ktb_factory::TYPE_KTB type;
        std::vector<std::string> equipments;
        std::vector<uint16_t> switchPorts;
    };
    // Equipments are expected in string order of their names, so EQP_10 to EQP_14 come between
    // EQP_1 and EQP_2; neither kind has port 3 on EQP_1's card.
    const std::vector<Case> cases = {
        {mwr_default_ktb_factory::lumisel, {"EQP_1", "EQP_2", "EQP_3", "EQP_7", "EQP_8"}, {1, 2, 4, 5, 6, 7}},
        {mwr_default_ktb_factory::tandrel,
         {"EQP_1", "EQP_10", "EQP_11", "EQP_12", "EQP_13", "EQP_14", "EQP_2", "EQP_3", "EQP_7", "EQP_8",
          "EQP_9"},
         {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const auto& c : cases) {
        System system;
        mwr_default_ktb_factory::fill_with_default_values(system, c.type);
        EXPECT_EQ(equipmentNames(system), c.equipments);
        EXPECT_EQ(switchPorts(system), c.switchPorts);
        // Both kinds share the EQP_7 card with identifier 0x500, the EQP_1 card with 0x501 and an
        // entry point on EQP_7/CARD_1/PORT_1.
        const Card& pci = *system.findEquipment("EQP_7")->cards.front();
        EXPECT_EQ(pci.korvanId, 0x500);
        EXPECT_EQ(system.findEquipment("EQP_1")->cards.front()->korvanId, 0x501);
        EXPECT_EQ(system.entryPoint, PathName("EQP_7", "CARD_1", "PORT_1"));
        // The PCI card's ports: servitude, PCI and korvan, the last two both named PORT_1.
        ASSERT_EQ(pci.ports.size(), 3u);
        EXPECT_EQ(pci.ports[1]->type, e_port_type::PCI);
        EXPECT_EQ(pci.ports[2]->name, "PORT_1");
    }
}

} // namespace
} // namespace mwr
