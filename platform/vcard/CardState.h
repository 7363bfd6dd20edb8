// What the virtual card remembers of every card of the bench behind it.
#ifndef KORVAN_PLATFORM_CARDSTATE_H
#define KORVAN_PLATFORM_CARDSTATE_H

#include "cardmodel/CardTables.h"
#include "vcard/GcmCipher.h"

#include <array>
#include <cstdint>
#include <map>

namespace korvan::vcard {

struct CardState {
    uint32_t blocks = 0;   // configuration blocks accepted since the last reset
    uint32_t counter = 0;  // initialisation counter
    uint64_t vector = 0;   // bit n: communication set n initialised, bit 0 the base station
    uint8_t equipment = 0; // identity numbers
    uint8_t card = 0;
    uint16_t flashStamp = 0; // number of the next flash block expected (10 bits)
    uint8_t flashErrors = 0; // bits 2..6 of the flash state byte
    int lastReset = 0;       // kind of the last reset frame, 0 for none
    bool authenticated = false;
    AesKey sessionKey{};
    std::array<uint8_t, kIvSize> sessionIv{};
    // The configuration words received since the last reset, as the card's tables: what a
    // card of the bench forwards by.
    cardmodel::CardTable tables;
};

// Cards by korvan id: ordered, so the state file lists them by id.
struct BenchState {
    std::map<uint32_t, CardState> cards;
};

// A card as it is before any configuration: the host's PCI card (0x500) is card 1 of
// equipment 2 and the first switch (0x501) card 1 of equipment 1; others carry no identity.
CardState freshCard(uint32_t korvanId);
void restoreIdentity(CardState &card, uint32_t korvanId);

} // namespace korvan::vcard

#endif
