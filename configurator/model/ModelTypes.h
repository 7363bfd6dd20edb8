#pragma once
// Enumerations of the physical model and the process-wide tables that say which port types
// a card type may carry and which equipment types may hold a card type. Text forms are the
// words of the bench document.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mwr {

enum class e_port_type : uint8_t {
    KORVAN = 0,
    ETH = 1,
    A664P7 = 2,
    DISCRET = 3,
    FIBER_CHANNEL = 4,
    MIL1553 = 5,
    ARINC825 = 6,
    ARINC429 = 7,
    NIOS = 8,
    PCI = 9,
    EXTERN = 10,
    SERVITUDE = 11,
    ARM = 12,
    TSN = 13,
};

enum class TYPE_CARD : uint8_t { KorvanPCI = 0, Extern = 1, KorvanLS = 2, KorvanBS = 3 };

enum class EquipmentType : uint8_t { HOST = 0, KORVANSWITCH = 1, RACK = 2 };

// Index into PORT_SPEED.
enum class PortSpeed : uint8_t { SPEED_10M = 0, SPEED_100M = 1, SPEED_1G = 2, SPEED_10G = 3 };

// Which of the three configurations of the configuration file a System is built for.
enum class TypeSystem : uint8_t { RAM = 0, FLASH_RAM_INIT = 1, FLASH_NVM = 2 };

extern const std::array<const char*, 4> PORT_SPEED;
// Card types (texts, in order of preference) that may carry each port type; NIOS and
// SERVITUDE have no entry: no card of the document carries them.
extern const std::map<e_port_type, std::vector<std::string>> PORT_CARD_MAP;
// Equipment types (texts) that may hold each card type (text).
extern const std::map<std::string, std::vector<std::string>> CARD_EQP_MAP;

const char* portTypeText(e_port_type type);
const char* cardTypeText(TYPE_CARD type);
const char* speedText(PortSpeed speed);

// Exact-match readers of the document words; false when the text is none of them.
bool findPortType(const std::string& text, e_port_type& type);
bool findCardType(const std::string& text, TYPE_CARD& type);
bool findEquipmentType(const std::string& text, EquipmentType& type);
bool findPortSpeed(const std::string& text, PortSpeed& speed);

bool isPortTypeAllowedOnCard(e_port_type portType, const std::string& cardType);
bool isCardTypeAllowedInEquipment(const std::string& cardType, const std::string& equipmentType);

} // namespace mwr
