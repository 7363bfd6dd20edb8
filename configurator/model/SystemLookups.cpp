// Going between names and model objects. Names compare as exact, case-sensitive texts;
// scans walk equipments by name, then cards and ports in physical-number order.
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/Exceptions.h"
#include "model/System.h"

#include <cstring>

namespace mwr {

namespace {
const char* const NO_EQUIPMENT = "equipment does not exist : ";
const char* const NO_PATHNAME_FOR_PORT = "No pathname was found for the giver port :";
const char* const NO_PATHNAME_FOR_CARD = "No pathname was found for the giver card :";
const char* const NO_CARD_FOR_PORT = "No Card was found for the giver port :";
const char* const NO_EQUIPMENT_FOR_CARD = "No Equipment was found for the giver card :";
const char* const NO_CARD_FOR_PATHNAME = "No card was found for the giver pathname : ";
const char* const LOOKUP_NO_CARD = "Error getPortForPathname no card found ";
const char* const LOOKUP_NO_PORT = "Error getPortForPathname no port found ";
const char* const CHECK_NO_CARD = "Error checkName no card found ";
const char* const CHECK_NO_PORT = "Error checkName no port found ";

// Matches by pointer identity, not by name, so a port with the same name on another card does not
// count.
bool holdsPort(const Card& card, const Port* port) {
    for (const auto& held : card.ports)
        if (held.get() == port)
            return true;
    return false;
}

bool holdsCard(const Equipment& equipment, const Card* card) {
    for (const auto& held : equipment.cards)
        if (held.get() == card)
            return true;
    return false;
}

// The port that all three parts name; each missing level throws its own message.
Port* findPortByName(const System& system, const PathName& name, const char* noCard, const char* noPort) {
    // A missing equipment throws from findEquipment with its own message, so the caller's two
    // texts only cover the card and port levels.
    Equipment* equipment = system.findEquipment(name.equipment);
    Card* card = equipment->findCard(name.card);
    if (card == nullptr)
        throw mwr_text_exception(noCard + name.asString());
    Port* port = card->findPort(name.port);
    if (port == nullptr)
        throw mwr_text_exception(noPort + name.asString());
    return port;
}
} // namespace

Equipment* System::findEquipment(const char* name) const {
    // A null name is searched as the empty name, so it fails like any unknown name.
    const std::string wanted = name != nullptr ? name : "";
    Equipment* equipment = findEquipmentOrNull(wanted);
    if (equipment == nullptr)
        throw mwr_text_exception(NO_EQUIPMENT + wanted);
    return equipment;
}

Equipment* System::findEquipmentOrNull(const std::string& name) const {
    const auto found = equipments.find(name);
    // Looks the name up in the name-keyed equipments; a miss returns nullptr rather than throwing,
    // for callers that report their own error.
    return found != equipments.end() ? found->get() : nullptr;
}

PathName System::getPathnameForPort(const Port* port) const {
    // Scans every card of every equipment for that very pointer; the first holder found, in
    // equipment-name order, gives the three-part name.
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            if (holdsPort(*card, port))
                return PathName(equipment->name, card->name, port->name);
    // When no card holds the port, the message carries the port's name, or nothing after the
    // prefix when the port is null.
    throw mwr_text_exception(NO_PATHNAME_FOR_PORT + (port != nullptr ? port->name : std::string()));
}

PathName System::getPathnameForCard(const Card* card) const {
    for (const auto& equipment : equipments)
        if (holdsCard(*equipment, card))
            return PathName(equipment->name, card->name, "");
    throw mwr_text_exception(NO_PATHNAME_FOR_CARD + (card != nullptr ? card->name : std::string()));
}

Card* System::getCardForPort(const Port* port) const {
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            if (holdsPort(*card, port))
                return card.get();
    throw mwr_text_exception(NO_CARD_FOR_PORT + (port != nullptr ? port->name : std::string()));
}

Equipment* System::getEquipmentForCard(const Card* card) const {
    for (const auto& equipment : equipments)
        if (holdsCard(*equipment, card))
            return equipment.get();
    throw mwr_text_exception(NO_EQUIPMENT_FOR_CARD + (card != nullptr ? card->name : std::string()));
}

Card* System::getCardForPathName(const PathName& name) const {
    for (const auto& equipment : equipments) {
        // Equipments of other names are skipped; a missing equipment and a missing card both end
        // at the same throw, unlike findEquipment.
        if (equipment->name != name.equipment)
            continue;
        if (Card* card = equipment->findCard(name.card))
            return card;
    }
    throw mwr_text_exception(NO_CARD_FOR_PATHNAME + name.asString());
}

Port* System::getPortForPathname(const PathName& name) const {
    return findPortByName(*this, name, LOOKUP_NO_CARD, LOOKUP_NO_PORT);
}

// Same walk as getPortForPathname, but the port is discarded: only the throw matters, with its own
// messages.
void System::checkName(const PathName& name) const {
    findPortByName(*this, name, CHECK_NO_CARD, CHECK_NO_PORT);
}

PathName System::getPortLinked(const PathName& name) const {
    // The first link naming the port at either end wins; e.g. with link A.C1.P1 <-> B.C2.P3,
    // asking for B.C2.P3 returns A.C1.P1.
    for (const Link& link : links) {
        if (link.first == name)
            return link.second;
        if (link.second == name)
            return link.first;
    }
    // No link names the port: an empty PathName, which callers test with isEmpty.
    return PathName();
}

void System::checkPathNames() const {
    // Indexed loop because describeLink identifies a link by its position; each check runs under
    // inContext with that link's description.
    for (size_t i = 0; i < links.size(); ++i)
        inContext([&] { return describeLink(*this, i); },
                  [&] {
                      checkName(links[i].first);
                      checkName(links[i].second);
                  });
    for (const auto& route : routes)
        inContext([&] { return describe(*this, *route); },
                  [&] {
                      // A route may have no transmitter; only a non-empty one is checked, while
                      // every receiver is.
                      if (!route->transmitter.isEmpty())
                          checkName(route->transmitter);
                      for (const PathName& receiver : route->receivers)
                          checkName(receiver);
                  });
}

} // namespace mwr
