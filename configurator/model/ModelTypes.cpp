/*
 * Converts the model enumerations to document words and back by their position in word tables. It
 * also answers which card types carry a port type and which equipment types hold a card type, by
 * lookups in two constant maps. An enum value is used as its word's index, so each table must
 * follow its enum's declaration order.
 */
#include "model/ModelTypes.h"

#include <algorithm>
#include <iterator>

namespace mwr {

namespace {
// Index i is the word of e_port_type value i. Reordering the words or the enum breaks both
// portTypeText and findPortType.
const std::array<const char*, 14> PORT_TYPE_TEXTS = {
    "KORVAN",   "ETH",  "A664P7", "DISCRET", "FIBER_CHANNEL", "MIL1553", "ARINC825",
    "ARINC429", "NIOS", "PCI",    "EXTERN",  "SERVITUDE",     "ARM",     "TSN"};
// Follows TYPE_CARD's values (KorvanPCI 0, Extern 1, KorvanLS 2, KorvanBS 3), not the preference
// order of ANY_CARD.
const std::array<const char*, 4> CARD_TYPE_TEXTS = {"KorvanPCI", "Extern", "KorvanLS", "KorvanBS"};
const std::array<const char*, 3> EQUIPMENT_TYPE_TEXTS = {"host", "korvanswitch", "rack"};

// The preference order given to every port type that any card may carry.
const std::vector<std::string> ANY_CARD = {"KorvanPCI", "KorvanBS", "KorvanLS", "Extern"};

// Position of text among the words, or -1.
template <size_t N> int indexOf(const std::array<const char*, N>& words, const std::string& text) {
    // The comparison is exact and case-sensitive, so "eth" gives -1.
    for (size_t i = 0; i < N; ++i)
        if (text == words[i])
            return static_cast<int>(i);
    return -1;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
} // namespace

const std::array<const char*, 4> PORT_SPEED = {"10M", "100M", "1G", "10G"};

// NIOS and SERVITUDE have no entry, so isPortTypeAllowedOnCard is false for them on every card.
const std::map<e_port_type, std::vector<std::string>> PORT_CARD_MAP = {
    {e_port_type::KORVAN, ANY_CARD},
    {e_port_type::ETH, ANY_CARD},
    {e_port_type::A664P7, ANY_CARD},
    {e_port_type::DISCRET, ANY_CARD},
    {e_port_type::FIBER_CHANNEL, ANY_CARD},
    {e_port_type::MIL1553, ANY_CARD},
    {e_port_type::ARINC825, ANY_CARD},
    {e_port_type::ARINC429, ANY_CARD},
    {e_port_type::TSN, ANY_CARD},
    {e_port_type::PCI, {"KorvanPCI", "Extern"}},
    {e_port_type::ARM, {"KorvanBS", "KorvanLS", "Extern"}},
    {e_port_type::EXTERN, {"Extern"}},
};

const std::map<std::string, std::vector<std::string>> CARD_EQP_MAP = {
    {"KorvanBS", {"korvanswitch"}},
    {"KorvanLS", {"rack"}},
    {"KorvanPCI", {"host"}},
    {"Extern", {"host"}},
};

// at() throws std::out_of_range for an enum value beyond the table instead of reading past it.
const char* portTypeText(e_port_type type) { return PORT_TYPE_TEXTS.at(static_cast<size_t>(type)); }
const char* cardTypeText(TYPE_CARD type) { return CARD_TYPE_TEXTS.at(static_cast<size_t>(type)); }
const char* speedText(PortSpeed speed) { return PORT_SPEED.at(static_cast<size_t>(speed)); }

// "TSN" is index 13, giving e_port_type::TSN. An unknown word leaves type unchanged and returns
// false.
bool findPortType(const std::string& text, e_port_type& type) {
    int index = indexOf(PORT_TYPE_TEXTS, text);
    if (index >= 0)
        type = static_cast<e_port_type>(index);
    return index >= 0;
}

bool findCardType(const std::string& text, TYPE_CARD& type) {
    int index = indexOf(CARD_TYPE_TEXTS, text);
    if (index >= 0)
        type = static_cast<TYPE_CARD>(index);
    return index >= 0;
}

bool findEquipmentType(const std::string& text, EquipmentType& type) {
    int index = indexOf(EQUIPMENT_TYPE_TEXTS, text);
    if (index >= 0)
        type = static_cast<EquipmentType>(index);
    return index >= 0;
}

bool findPortSpeed(const std::string& text, PortSpeed& speed) {
    int index = indexOf(PORT_SPEED, text);
    if (index >= 0)
        speed = static_cast<PortSpeed>(index);
    return index >= 0;
}

// For example, PCI on "KorvanBS" finds {"KorvanPCI", "Extern"}, which lacks that card, so the
// result is false.
bool isPortTypeAllowedOnCard(e_port_type portType, const std::string& cardType) {
    auto entry = PORT_CARD_MAP.find(portType);
    return entry != PORT_CARD_MAP.end() && contains(entry->second, cardType);
}

// A card text missing from the map, such as "korvanpci", gives false, the same as a disallowed
// equipment.
bool isCardTypeAllowedInEquipment(const std::string& cardType, const std::string& equipmentType) {
    auto entry = CARD_EQP_MAP.find(cardType);
    return entry != CARD_EQP_MAP.end() && contains(entry->second, equipmentType);
}

} // namespace mwr
