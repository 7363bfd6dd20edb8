// Identifiers that must be unique across the bench, checked once the whole document is read.
#include <set>
#include <string>

#include "model/Describe.h"
#include "model/Exceptions.h"
#include "model/InContext.h"
#include "model/System.h"
#include "xml/SystemReader.h"

namespace mwr {

namespace {

// Suffix shared by the equipment-number and card-identifier messages, which name nothing else
// after the number.
const char* const FOUND_TWICE = " found multiple times";
// Used only for a repeated card physical number and is followed by the equipment's number.
const char* const IN_EQUIPMENT = " found multiple times in equipment ";

// Both sets are local to one card, so two cards may each have a port 0x1 or a port named A. The
// number test runs first, so a port repeating both its number and its name is reported by number.
void checkPorts(const Card& card, const Equipment& equipment) {
    std::set<uint16_t> numbers;
    std::set<std::string> names;
    for (const auto& port : card.ports) {
        inContext([&] { return describe(*port); },
                  [&] {
                      if (!numbers.insert(port->phyNum).second) {
                          // std::to_string prints decimal, so port phyNum 0x0A appears as "Port
                          // 10".
                          throw mwr_text_exception(
                              "Port " + std::to_string(port->phyNum) + " found multiple times in " + "Card " +
                              std::to_string(card.phyNum) + " Equipment " + std::to_string(equipment.phyNum));
                      }
                      if (!names.insert(port->name).second) {
                          throw mwr_text_exception("Port " + port->name + " found multiple times in " +
                                                   "Card " + card.name + " Equipment " + equipment.name);
                      }
                  });
    }
}

// korvanIds is filled across every equipment by unicityCheck, so card identifiers must be unique
// over the whole bench, while card physical numbers need only be unique within one equipment.
void checkCards(const Equipment& equipment, std::set<uint16_t>& korvanIds) {
    std::set<uint16_t> numbers;
    for (const auto& card : equipment.cards) {
        inContext([&] { return describe(*card); },
                  [&] {
                      if (!numbers.insert(card->phyNum).second) {
                          throw mwr_text_exception("Card " + std::to_string(card->phyNum) + IN_EQUIPMENT +
                                                   std::to_string(equipment.phyNum));
                      }
                      // Identifier 0 means "none given": the pipeline assigns one later.
                      if (card->korvanId != 0 && !korvanIds.insert(card->korvanId).second) {
                          // Two cards with korvanId 0x12, even in different equipments, stop here
                          // with "Card korvanId 18 found multiple times".
                          throw mwr_text_exception("Card korvanId " + std::to_string(card->korvanId) +
                                                   FOUND_TWICE);
                      }
                  });
        // The card's ports are checked only after its own number and identifier have passed, and
        // outside the card's inContext call.
        checkPorts(*card, equipment);
    }
}

// Names are compared exactly, so "App" and "app" count as different applications.
void checkApplications(const System& system) {
    std::set<std::string> names;
    for (const auto& application : system.applications) {
        if (!names.insert(application->name).second) {
            inContext([&] { return describe(*application); },
                      [&] {
                          throw mwr_text_exception("Application " + application->name +
                                                   " found multiple times.");
                      });
        }
    }
}

} // namespace

// The first duplicate found ends the check with an exception. Each equipment is checked with its
// cards and ports before the next equipment, and applications are checked last. For equipments
// 0x1, 0x2, 0x1, the third throws "Equipment 1 found multiple times".
void unicityCheck(const System& system) {
    std::set<uint16_t> equipmentNumbers;
    std::set<uint16_t> korvanIds;
    for (const auto& equipment : system.equipments) {
        if (!equipmentNumbers.insert(equipment->phyNum).second) {
            inContext([&] { return describe(*equipment); },
                      [&] {
                          throw mwr_text_exception("Equipment " + std::to_string(equipment->phyNum) +
                                                   FOUND_TWICE);
                      });
        }
        checkCards(*equipment, korvanIds);
    }
    checkApplications(system);
}

} // namespace mwr
