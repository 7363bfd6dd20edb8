/*
 * Gives a card the identity it has before any configuration: id 0x500 becomes card 1 of equipment
 * 2, 0x501 card 1 of equipment 1, and any other id gets zeros.
 */
#include "vcard/CardState.h"

namespace korvan::vcard {

namespace {
constexpr uint32_t kPciCardId = 0x500;
constexpr uint32_t kFirstSwitchId = 0x501;
} // namespace

void restoreIdentity(CardState &card, uint32_t korvanId) {
    card.equipment = korvanId == kPciCardId ? 2 : korvanId == kFirstSwitchId ? 1 : 0;
    card.card = (korvanId == kPciCardId || korvanId == kFirstSwitchId) ? 1 : 0;
}

CardState freshCard(uint32_t korvanId) {
    CardState card;
    restoreIdentity(card, korvanId);
    return card;
}

} // namespace korvan::vcard
