// Card identifiers and configuration routes: every bench card reachable from the entry point
// gets an identifier, and a route from the entry point carries its configuration.
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/Exceptions.h"
#include "model/System.h"
#include "propagation/StepLookups.h"

#include <algorithm>

namespace mwr {

namespace {
const char* const ENTRY_NO_CARD = "Error no card found for the given route ";
const char* const FIND_CARDS_NO_CARD = "Error findCards no card found for the given route ";
const char* const FIND_CARDS_NO_PORT = "Error findCards no port found for the given route ";
const char* const ENTRY_ID_ONLY = "Error, only the entry point can hold the id 0x500";
// checkIdentifier accepts odd values from 0x501 up; since 0x1000 is even, the highest accepted is
// 0xFFF, the same bound getNextId uses.
const char* const BAD_CARD_ID =
    "Error except the first korvanPCI card, all the ids must be odd and between 0x501 and 0x1000";
const char* const CARD_NOT_CONFIGURED = "Error no route found to configure card ";
const char* const NO_LINKED_PORT = "addMmResponseRouteBroadcast Error no port linked found ";
const char* const PORT_ON_NIOS_NUMBER = "Error - the port ";
const char* const PORT_ON_NIOS_NUMBER_END =
    " has the physical number 5, which is the card's internal port: with an entry point the "
    "configuration reaches a KorvanLS or KorvanBS card through its internal NIOS port, number 5, "
    "and both ports would share comset 5 and output bit 5. Give the port another number";

const char* const NIOS_PORT_NAME = "INTERNALPORT";
constexpr uint16_t NIOS_PORT_NUMBER = 5;
const char* const SERVITUDE_PORT_NAME = "PORT_SERVITUDE_4";
constexpr uint16_t SERVITUDE_PORT_NUMBER = 4;

// Identifiers go by two: a non-PCI card with odd id N also gets route N+1 to its internal port, so
// N+1 never collides with another card's id.
constexpr uint16_t ENTRY_PCI_ID = 0x500;
constexpr uint16_t FIRST_CARD_ID = 0x501;
constexpr uint16_t LAST_CARD_ID = 0xFFF;
constexpr uint16_t CARD_ID_LIMIT = 0x1000;
// The default configuration accepts configuration frames of every identifier up to this one.
constexpr uint16_t LAST_DEFAULT_CONFIG_ID = 0x5FF;

// Ports through which configuration frames travel from card to card.
bool carriesConfiguration(const Port& port) {
    return port.type == e_port_type::KORVAN || port.type == e_port_type::ETH ||
           port.type == e_port_type::A664P7 || port.type == e_port_type::TSN;
}

bool holdsId(const std::vector<Card*>& cards, uint16_t id) {
    return std::any_of(cards.begin(), cards.end(), [id](const Card* card) { return card->korvanId == id; });
}

// Zero identifiers are never passed here; 0x500 is legal only on the entry card itself, and any
// other value must be odd and within range.
void checkIdentifier(const Card& card, const Card& entryCard) {
    if (card.korvanId == ENTRY_PCI_ID) {
        if (&card != &entryCard)
            throw mwr_text_exception(ENTRY_ID_ONLY);
        return;
    }
    if (card.korvanId < ENTRY_PCI_ID || card.korvanId > CARD_ID_LIMIT || card.korvanId % 2 == 0)
        throw mwr_text_exception(BAD_CARD_ID);
}

// A document port with the internal port's number would share its comset and output bit.
void refusePortOnNiosNumber(const System& system, const Card& card) {
    // A card that already has an internal port keeps it, so only a card about to receive one is
    // checked.
    if (card.firstPortOfType(e_port_type::NIOS) != nullptr)
        return;
    for (const auto& port : card.ports)
        if (port->phyNum == NIOS_PORT_NUMBER)
            inContext([&] { return describe(*port); },
                      [&] {
                          // The throw runs under inContext with the port's description, and names
                          // the port by its dotted path.
                          throw mwr_text_exception(PORT_ON_NIOS_NUMBER +
                                                   dottedName(system.getPathnameForPort(port.get())) +
                                                   PORT_ON_NIOS_NUMBER_END);
                      });
}

std::unique_ptr<Route> configRoute(const PathName& from, const PathName& to, uint16_t id) {
    auto route = std::make_unique<Route>(from, to);
    route->setKorvanId(id);
    return route;
}
} // namespace

Port* Card::firstPortOfType(e_port_type portType) const {
    for (const auto& port : ports)
        if (port->type == portType)
            return port.get();
    return nullptr;
}

// A second call returns the port the first one added, so several configuration routes can target
// the same internal port.
Port* Card::addNiosPort() {
    if (Port* nios = firstPortOfType(e_port_type::NIOS))
        return nios;
    auto nios = std::make_unique<Port>(e_port_type::NIOS);
    nios->name = NIOS_PORT_NAME;
    nios->phyNum = NIOS_PORT_NUMBER;
    nios->speed = PortSpeed::SPEED_100M;
    return addPort(std::move(nios));
}

// A document port with physical number 4 counts as the servitude port even if its type differs, so
// none is added beside it.
Port* Card::findServitudePort() const {
    for (const auto& port : ports)
        if (port->type == e_port_type::SERVITUDE || port->phyNum == SERVITUDE_PORT_NUMBER)
            return port.get();
    return nullptr;
}

Port* Card::addServitudePort() {
    if (Port* servitude = findServitudePort())
        return servitude;
    auto servitude = std::make_unique<Port>(e_port_type::SERVITUDE);
    servitude->name = SERVITUDE_PORT_NAME;
    servitude->phyNum = SERVITUDE_PORT_NUMBER;
    return addPort(std::move(servitude));
}

void System::findCards(Equipment* equipment, Card* card, std::vector<Card*>& found) {
    // Depth-first walk over the links of the card's ports; found receives each newly reached card,
    // and the starting card only if a link leads back to it.
    for (size_t i = 0; i < card->ports.size(); ++i) {
        const PathName linked = getPortLinked(PathName(equipment->name, card->name, card->ports[i]->name));
        if (linked.isEmpty())
            continue;
        Equipment* nextEquipment = findEquipment(linked.equipment);
        Card* next = cardNamed(*this, linked, FIND_CARDS_NO_CARD);
        const Port* entry = portNamed(*next, linked, FIND_CARDS_NO_PORT);
        // Already found cards stop the walk, which ends cycles; since this test comes before the
        // port check, a card first reached through a port that carries no configuration stays
        // unmarked and can still be found through another port.
        if (std::find(found.begin(), found.end(), next) != found.end())
            continue;
        // Only the far port's type is tested; the near port's type does not matter.
        if (!carriesConfiguration(*entry))
            continue;
        found.push_back(next);
        findCards(nextEquipment, next, found);
    }
}

uint16_t System::getNextId(const std::vector<Card*>& cards) const {
    // Tries odd values 0x501, 0x503, up to 0xFFF and returns the first not held by a card in the
    // list; e.g. with 0x501 taken the result is 0x503.
    for (uint32_t id = FIRST_CARD_ID; id <= LAST_CARD_ID; id += 2)
        if (!holdsId(cards, static_cast<uint16_t>(id)))
            return static_cast<uint16_t>(id);
    // When all 1408 odd values are taken, 0 comes back, the card stays unassigned and
    // configureIdCards then throws for it.
    return 0;
}

// Identifiers given in the document are all checked before any is assigned.
void System::configureIdCards(PathName entry) {
    Equipment* entryEquipment = findEquipment(entry.equipment);
    Card* entryCard = cardNamed(*this, entry, ENTRY_NO_CARD);
    if (entryCard->type == TYPE_CARD::KorvanPCI)
        entryCard->korvanId = ENTRY_PCI_ID;
    std::vector<Card*> found;
    findCards(entryEquipment, entryCard, found);
    for (const Card* card : found)
        if (card->isBenchCard() && card->korvanId != 0)
            inContext([&] { return describe(*card); }, [&] { checkIdentifier(*card, *entryCard); });
    // Each assignment is seen by the next getNextId call, because found holds the same cards; two
    // unnumbered cards thus get 0x501 and 0x503 when neither is taken.
    for (Card* card : found)
        if (card->isBenchCard() && card->korvanId == 0)
            card->korvanId = getNextId(found);
    // A bench card still at 0, in any equipment, was either not reached through configuration
    // ports or found no free identifier; the run stops on the first one.
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            if (card->isBenchCard() && card->korvanId == 0)
                inContext([&] { return describe(*card); },
                          [&] {
                              throw mwr_text_exception(CARD_NOT_CONFIGURED + equipment->name + "/" +
                                                       card->name);
                          });
}

void System::addConfigRoutes(PathName entry) {
    const PathName from(entry.equipment, entry.card, "");
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards) {
            if (!card->isBenchCard())
                continue;
            // Every bench card gets a route from the entry card to the card itself, carrying its
            // identifier.
            addRoute(configRoute(from, cardLevelName(*equipment, *card), card->korvanId));
            if (card->type == TYPE_CARD::KorvanPCI)
                continue;
            // Must come before addNiosPort: once the internal port exists, the check returns at
            // once.
            refusePortOnNiosNumber(*this, *card);
            const Port* nios = card->addNiosPort();
            // Example: a card with id 0x503 gets route 0x503 to the card and 0x504 to its
            // INTERNALPORT.
            addRoute(configRoute(from, getPathnameForPort(nios), static_cast<uint16_t>(card->korvanId + 1)));
        }
}

// The default configuration does not know the card's identifier in advance: the card accepts
// configuration frames of every identifier from every linked port.
void System::addConfigRoutesDMZ(PathName entry) {
    Equipment* entryEquipment = findEquipment(entry.equipment);
    Card* entryCard = entryEquipment->findCard(entry.card);
    // A missing card, or one that is not a bench card, gets no default routes; a missing equipment
    // still throws from findEquipment.
    if (entryCard == nullptr || !entryCard->isBenchCard())
        return;
    const PathName to = cardLevelName(*entryEquipment, *entryCard);
    std::vector<Port*> external;
    for (const auto& port : entryCard->ports)
        if (port->type != e_port_type::NIOS && port->type != e_port_type::SERVITUDE)
            external.push_back(port.get());
    for (const Port* port : external) {
        if (port->linkedPort == nullptr)
            throw mwr_text_exception(NO_LINKED_PORT);
        // Routes start at the far end of each link and lead to the entry card.
        const PathName from = getPathnameForPort(port->linkedPort);
        // For a KorvanPCI entry card this gives one route per identifier from 0x501 to 0x5FF, 255
        // per port; otherwise 128 odd identifiers go to the card and 127 even ones to its internal
        // port.
        for (uint32_t id = FIRST_CARD_ID; id <= LAST_DEFAULT_CONFIG_ID;) {
            addRoute(configRoute(from, to, static_cast<uint16_t>(id)));
            // Stopping here before the increment keeps 0x5FF the last identifier, so no route
            // 0x600 is added to the internal port.
            if (id == LAST_DEFAULT_CONFIG_ID)
                break;
            if (entryCard->type == TYPE_CARD::KorvanPCI) {
                id += 1;
                continue;
            }
            const Port* nios = entryCard->addNiosPort();
            addRoute(configRoute(from, getPathnameForPort(nios), static_cast<uint16_t>(id + 1)));
            id += 2;
        }
    }
}

void System::addSpeedToconfigPort() {
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards) {
            // Only the card holding 0x501, the first identifier getNextId hands out, is looked at;
            // its ports whose routePorts hold a record of the route with that identifier are
            // marked.
            if (card->korvanId != FIRST_CARD_ID)
                continue;
            for (const auto& port : card->ports)
                for (const auto& record : port->routePorts)
                    if (record->route->korvanId == FIRST_CARD_ID)
                        port->isConfigSpeedPort = true;
        }
}

} // namespace mwr
