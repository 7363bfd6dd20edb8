#pragma once
// The default configuration: a small fixed bench around one switch card that lets the card
// carry configuration on all its ports, for either switch generation.

#include <cstdint>
#include <string>

namespace mwr {

class System;
class Card;
class PathName;

class mwr_default_ktb_factory {
public:
    enum TYPE_KTB { lumisel = 0, tandrel = 1 };

    // Accepts "lumisel", "Lumisel", "LUMISEL" and the same three spellings of tandrel.
    static TYPE_KTB strToType(const std::string& text);

    // Fills an empty System with the default bench of the given generation and completes it.
    static void fill_with_default_values(System& system, TYPE_KTB type);
    static void fill_with_lumisel(System& system);
    static void fill_with_tandrel(System& system);

    static void add_10goBB_port_to_card(System& system, Card& card, uint16_t phyNum);
    static void add_1go_port_to_card(System& system, Card& card, uint16_t phyNum);
    static void add_korvanpci_equipment(System& system, uint16_t eqpPhyNum, const PathName& switchPort);
    static void add_external_equipment(System& system, uint16_t eqpPhyNum, const PathName& switchPort);
};

// Message of an unknown default configuration kind.
extern const char* const UNKNOWN_KTB_TYPE_MESSAGE;

} // namespace mwr
