/*
 * Builds the physical model from the bench document. readEquipments hands each child of the list
 * to readEquipment inside inContext, with a lambda that names the equipment and its line.
 * readEquipment checks the first card's type against eqpType, creates the Equipment and reads each
 * card in turn: attributes first, then ports through fill_ports, then the restrictive-port names.
 * The finished equipment is moved into the System. readLinks appends one link per child element
 * and records its source place beside it.
 */
#include "xml/PhysicalReader.h"

#include <memory>

#include <tinyxml2.h>

#include "model/Conversions.h"
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/Exceptions.h"
#include "model/LogTracer.h"
#include "model/System.h"
#include "xml/DocumentHelpers.h"
#include "xml/PortReader.h"

namespace mwr {

namespace {

const char* const FILL_EQUIPMENTS = " =================== Fill equipments ======================= ";
const char* const EQUIPMENT_ADDED = " + equipment: ";
const char* const ADDED = " added";
const char* const LINK_ADDED = " + added link: ";
const char* const INCOMPATIBLE_CARD = "Card type ";
const char* const INCOMPATIBLE_CARD_EQUIPMENT = " incompatible with equipement ";
const char* const BAD_RESTRICTIVE_PORT = "Bad restrictive port name ";
const char* const BAD_EQUIPMENT_TYPE = "Error - Bad Equipment type : ";

// Every attribute here is optional, and an absent one leaves its Card field as constructed.
// korvanId is also copied to configKorvanId. Each bwLimit sets its has-flag, so a limit of zero
// stays apart from no limit. The 16-bit casts keep the low bits, e.g. korvanId 0x12345 is stored
// as 0x2345.
void readCardAttributes(Card& card, const tinyxml2::XMLElement& element) {
    ifAttribute(element, "isPtpGrandMaster",
                [&](const char* text) { card.isPtpGrandMaster = yesNoStrToBool(text); });
    ifAttribute(element, "isTsnPtpGrandMaster",
                [&](const char* text) { card.isTsnPtpGrandMaster = yesNoStrToBool(text); });
    ifAttribute(element, "cardLSBMask", [&](const char* text) { card.lsbMask = hexStrToUInt(text); });
    ifAttribute(element, "cardMSBMask", [&](const char* text) { card.msbMask = hexStrToUInt(text); });
    ifAttribute(element, "korvanId", [&](const char* text) {
        card.korvanId = static_cast<uint16_t>(hexStrToUInt(text));
        card.configKorvanId = card.korvanId;
    });
    ifAttribute(element, "maxSkew",
                [&](const char* text) { card.maxSkew = static_cast<uint16_t>(hexStrToUInt(text)); });
    ifAttribute(element, "bwLimit1", [&](const char* text) {
        card.bwLimit1 = static_cast<uint16_t>(hexStrToUInt(text));
        card.hasBwLimit1 = true;
    });
    ifAttribute(element, "bwLimit2", [&](const char* text) {
        card.bwLimit2 = static_cast<uint16_t>(hexStrToUInt(text));
        card.hasBwLimit2 = true;
    });
    ifAttribute(element, "bwLimit3", [&](const char* text) {
        card.bwLimit3 = static_cast<uint16_t>(hexStrToUInt(text));
        card.hasBwLimit3 = true;
    });
}

// Restrictive ports name ports of the same card.
void checkRestrictivePorts(const Card& card) {
    // This runs after fill_ports, so every port of the card already exists; a name that matches no
    // port of this card throws.
    for (const auto& port : card.ports) {
        for (const std::string& name : port->restrictivePorts) {
            if (card.findPort(name) == nullptr) {
                throw mwr_text_exception(BAD_RESTRICTIVE_PORT + name);
            }
        }
    }
}

std::unique_ptr<Card> readCard(const tinyxml2::XMLElement& element, const std::string& equipmentName,
                               const LogTracer& log) {
    // cardName and cardType are required. A missing cardPhyNum throws from the hex conversion, and
    // its cast keeps the low 16 bits.
    auto card =
        std::make_unique<Card>(requiredAttribute(element, "cardName"), requiredAttribute(element, "cardType"),
                               static_cast<uint16_t>(hexAttribute(element, "cardPhyNum")));
    // The place names the card as equipment.card, e.g. "EQ1.CPU", with the element's line.
    card->place = {element.GetLineNum(), equipmentName + "." + card->name};
    readCardAttributes(*card, element);
    fill_ports(*card, element, log);
    checkRestrictivePorts(*card);
    return card;
}

// The first card of an equipment must be of a type that the equipment type may hold.
const tinyxml2::XMLElement& firstCheckedCard(const tinyxml2::XMLElement& equipment,
                                             const std::string& equipmentType) {
    // Only the first CARD goes through this type check; readEquipment reads the following siblings
    // without it. A missing eqpType arrives here as "".
    const tinyxml2::XMLElement* cardsList = equipment.FirstChildElement();
    check_tag_name(cardsList, "CARDS_LIST");
    const tinyxml2::XMLElement* card = cardsList->FirstChildElement();
    check_tag_name(card, "CARD");
    const std::string cardType = attributeOr(*card, "cardType", "");
    if (!isCardTypeAllowedInEquipment(cardType, equipmentType)) {
        throw mwr_text_exception(INCOMPATIBLE_CARD + cardType + INCOMPATIBLE_CARD_EQUIPMENT + equipmentType);
    }
    return *card;
}

EquipmentType readEquipmentType(const std::string& text) {
    EquipmentType type = EquipmentType::HOST;
    // HOST is only the initial value; a text that findEquipmentType rejects throws instead.
    if (!findEquipmentType(text, type)) {
        throw mwr_text_exception(BAD_EQUIPMENT_TYPE + text);
    }
    return type;
}

void readEquipment(System& system, const tinyxml2::XMLElement& element) {
    check_tag_name(&element, "EQUIPMENT");
    const std::string equipmentType = attributeOr(element, "eqpType", "");
    // The card type is checked before the Equipment is created, so a bad pair stops before
    // anything is traced or added.
    const tinyxml2::XMLElement& firstCard = firstCheckedCard(element, equipmentType);
    auto equipment = std::make_unique<Equipment>(requiredAttribute(element, "eqpName"),
                                                 static_cast<uint16_t>(hexAttribute(element, "eqpPhyNum")));
    equipment->place = {element.GetLineNum(), equipment->name};
    equipment->type = readEquipmentType(equipmentType);
    system.log().trace(EQUIPMENT_ADDED + equipment->name + ADDED);
    // Starts at the checked first card and walks every following sibling element, reading each one
    // as a card in its own context.
    for (const tinyxml2::XMLElement* card = &firstCard; card != nullptr; card = card->NextSiblingElement()) {
        inContext(
            [&] {
                return cardContext(card->GetLineNum(),
                                   equipment->name + "." + attributeOr(*card, "cardName", ""));
            },
            [&] { equipment->addCard(readCard(*card, equipment->name, system.log())); });
    }
    // The equipment is handed to the System only after the card loop ends.
    system.addEquipment(std::move(equipment));
}

} // namespace

void readEquipments(System& system, const tinyxml2::XMLElement& equipmentsList) {
    system.log().trace(FILL_EQUIPMENTS);
    for (const tinyxml2::XMLElement* element = equipmentsList.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        inContext(
            [&] { return equipmentContext(element->GetLineNum(), attributeOr(*element, "eqpName", "")); },
            [&] { readEquipment(system, *element); });
    }
}

void readLinks(System& system, const tinyxml2::XMLElement& linksList) {
    for (const tinyxml2::XMLElement* element = linksList.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // Both port names are required and are read outside inContext, so a missing one is
        // reported without the link's context.
        const std::string first = requiredAttribute(*element, "portName1");
        const std::string second = requiredAttribute(*element, "portName2");
        // The place is built before the link is stored, so size()+1 is the new link's number: with
        // two links stored, this one is named linkName(3).
        const SourcePlace place{element->GetLineNum(), linkName(system.links.size() + 1)};
        inContext([&] { return linkContext(place.line, place.name, first, second); },
                  [&] { system.links.emplace_back(PathName(first), PathName(second)); });
        // linkPlaces is appended in the same iteration as links, so entry i of each describes the
        // same link.
        system.linkPlaces.push_back(place);
        system.log().trace(LINK_ADDED + first + " : " + second);
    }
}

} // namespace mwr
