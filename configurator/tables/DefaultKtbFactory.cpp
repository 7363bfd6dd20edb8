// The default configuration: a switch card with two 10G backbone ports and a few 1G ports,
// each linked to an external host, one of which is replaced by the PCI card that sends the
// configuration. The switch accepts configuration frames of every identifier on every port.
#include "tables/DefaultKtbFactory.h"

#include "model/Card.h"
#include "model/Equipment.h"
#include "model/Exceptions.h"
#include "model/PathName.h"
#include "model/Port.h"
#include "model/Route.h"
#include "model/System.h"

#include <memory>

namespace mwr {

// Kept outside the anonymous namespace, so it has external linkage unlike the constants below.
const char* const UNKNOWN_KTB_TYPE_MESSAGE = "ktb type not known, choices available are lumisel or tandrel";

namespace {

const char* const SWITCH_EQUIPMENT = "EQP_1";
const char* const CARD_NAME = "CARD_1";
const char* const HOST_PORT_NAME = "PORT_1";
const uint16_t SWITCH_PHY_NUM = 1;
const uint16_t CARD_PHY_NUM = 1;
const uint16_t PCI_EQUIPMENT_PHY_NUM = 7;
// Port 6 is in both port lists, so both switch types get the PCI card. Hosts take the switch port
// number plus one: ports 1 and 2 give EQP_2 and EQP_3, and port 7 gives EQP_8. Port 6 gives EQP_7,
// which matches PCI_EQUIPMENT_PHY_NUM, so numbers never clash.
const uint16_t PCI_LINK_PORT = 6;
const uint16_t PCI_CARD_ID = 0x500;
const uint16_t HOST_KORVAN_PORT = 6;
const uint16_t HOST_PCI_PORT = 5;
const uint16_t HOST_EXTERNAL_PORT = 1;
const uint16_t BACKBONE_PORTS[] = {1, 2};
const uint16_t LUMISEL_PORTS[] = {6, 7};
const uint16_t TANDREL_PORTS[] = {6, 7, 8, 9, 10, 11, 12, 13};

std::string equipmentName(uint16_t phyNum) { return "EQP_" + std::to_string(phyNum); }

std::unique_ptr<Port> makePort(e_port_type type, PortSpeed speed, bool backbone, std::string name,
                               uint16_t phyNum) {
    auto port = std::make_unique<Port>(type);
    port->speed = speed;
    port->isBackbone = backbone;
    port->name = std::move(name);
    port->phyNum = phyNum;
    return port;
}

PathName switchPortName(uint16_t phyNum) {
    return PathName(std::string(SWITCH_EQUIPMENT) + "." + CARD_NAME + ".PORT_" + std::to_string(phyNum));
}

PathName hostPortName(uint16_t eqpPhyNum) {
    return PathName(equipmentName(eqpPhyNum) + "." + CARD_NAME + "." + HOST_PORT_NAME);
}

std::unique_ptr<Equipment> makeHost(uint16_t phyNum) {
    auto equipment = std::make_unique<Equipment>(equipmentName(phyNum), phyNum);
    equipment->type = EquipmentType::HOST;
    return equipment;
}

void addSwitchPort(Card& card, PortSpeed speed, bool backbone, uint16_t phyNum) {
    card.addPort(makePort(e_port_type::KORVAN, speed, backbone, "PORT_" + std::to_string(phyNum), phyNum));
}

// Backbone ports are added before the 1G ports. Each port call adds its host equipment and link to
// the system at once, so the switch equipment is added after all of its hosts.
// configureDefaultSystem runs last, once the switch is in place.
template <size_t N> void fillSwitch(System& system, const uint16_t (&ports)[N]) {
    auto equipment = std::make_unique<Equipment>(SWITCH_EQUIPMENT, SWITCH_PHY_NUM);
    equipment->type = EquipmentType::KORVANSWITCH;
    auto card = std::make_unique<Card>(CARD_NAME, "KorvanBS", CARD_PHY_NUM);
    for (uint16_t phyNum : BACKBONE_PORTS)
        mwr_default_ktb_factory::add_10goBB_port_to_card(system, *card, phyNum);
    for (uint16_t phyNum : ports)
        mwr_default_ktb_factory::add_1go_port_to_card(system, *card, phyNum);
    equipment->addCard(std::move(card));
    system.addEquipment(std::move(equipment));
    system.configureDefaultSystem(PathName(SWITCH_EQUIPMENT, CARD_NAME, ""));
}

} // namespace

// Only these three spellings of each name are accepted; any other text, including mixed case,
// throws.
mwr_default_ktb_factory::TYPE_KTB mwr_default_ktb_factory::strToType(const std::string& text) {
    if (text == "lumisel" || text == "Lumisel" || text == "LUMISEL")
        return lumisel;
    if (text == "tandrel" || text == "Tandrel" || text == "TANDREL")
        return tandrel;
    throw mwr_text_exception(UNKNOWN_KTB_TYPE_MESSAGE);
}

// Any value other than lumisel builds the tandrel switch.
void mwr_default_ktb_factory::fill_with_default_values(System& system, TYPE_KTB type) {
    if (type == lumisel)
        fill_with_lumisel(system);
    else
        fill_with_tandrel(system);
}

void mwr_default_ktb_factory::fill_with_lumisel(System& system) { fillSwitch(system, LUMISEL_PORTS); }

void mwr_default_ktb_factory::fill_with_tandrel(System& system) { fillSwitch(system, TANDREL_PORTS); }

void mwr_default_ktb_factory::add_10goBB_port_to_card(System& system, Card& card, uint16_t phyNum) {
    addSwitchPort(card, PortSpeed::SPEED_10G, true, phyNum);
    // Backbone port 2, for example, is linked to EQP_3.CARD_1.PORT_1.
    add_external_equipment(system, phyNum + 1, switchPortName(phyNum));
}

void mwr_default_ktb_factory::add_1go_port_to_card(System& system, Card& card, uint16_t phyNum) {
    addSwitchPort(card, PortSpeed::SPEED_1G, false, phyNum);
    // In the tandrel list, port 6 leads to the PCI equipment EQP_7, while port 7 leads to the
    // external host EQP_8.
    if (phyNum == PCI_LINK_PORT)
        add_korvanpci_equipment(system, PCI_EQUIPMENT_PHY_NUM, switchPortName(phyNum));
    else
        add_external_equipment(system, phyNum + 1, switchPortName(phyNum));
}

void mwr_default_ktb_factory::add_external_equipment(System& system, uint16_t eqpPhyNum,
                                                     const PathName& switchPort) {
    auto equipment = makeHost(eqpPhyNum);
    auto card = std::make_unique<Card>(CARD_NAME, "Extern", CARD_PHY_NUM);
    card->addPort(
        makePort(e_port_type::KORVAN, PortSpeed::SPEED_1G, false, HOST_PORT_NAME, HOST_EXTERNAL_PORT));
    equipment->addCard(std::move(card));
    system.addEquipment(std::move(equipment));
    // Each link pairs the switch port path with the host's single port, EQP_n.CARD_1.PORT_1.
    system.links.emplace_back(switchPort, hostPortName(eqpPhyNum));
}

// Both host ports are named PORT_1: every lookup by name finds the PCI port (the first in
// port order), so the switch's link and the configuration routes end there.
void mwr_default_ktb_factory::add_korvanpci_equipment(System& system, uint16_t eqpPhyNum,
                                                      const PathName& switchPort) {
    auto equipment = makeHost(eqpPhyNum);
    // The PCI card has a KORVAN port with phyNum 6 and a PCI port with phyNum 5, and both carry
    // HOST_PORT_NAME.
    auto card = std::make_unique<Card>(CARD_NAME, "KorvanPCI", CARD_PHY_NUM);
    card->addPort(
        makePort(e_port_type::KORVAN, PortSpeed::SPEED_1G, false, HOST_PORT_NAME, HOST_KORVAN_PORT));
    card->addPort(makePort(e_port_type::PCI, PortSpeed::SPEED_1G, false, HOST_PORT_NAME, HOST_PCI_PORT));
    card->korvanId = PCI_CARD_ID;
    card->addServitudePort();
    equipment->addCard(std::move(card));
    system.addEquipment(std::move(equipment));
    const PathName hostPort = hostPortName(eqpPhyNum);
    system.links.emplace_back(switchPort, hostPort);

    // The configuration route goes from the host port back to itself and carries the card's own
    // korvanId.
    auto configRoute = std::make_unique<Route>(hostPort, hostPort);
    configRoute->korvanId = PCI_CARD_ID;
    system.addRoute(std::move(configRoute));
    system.entryPoint = hostPort;
    // The response route is default-built. Only its report flags and its single receiver, the PCI
    // host port, are set here.
    auto responseRoute = std::make_unique<Route>();
    responseRoute->isStatusReportRoute = false;
    responseRoute->isMmResponseRoute = true;
    responseRoute->receivers.push_back(hostPort);
    system.addRoute(std::move(responseRoute));
}

} // namespace mwr
