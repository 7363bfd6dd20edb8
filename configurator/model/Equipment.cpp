/*
 * Holds an equipment's cards, re-sorting them by physical number after each insertion and noting
 * the structure change.
 */
#include "model/Equipment.h"

#include "model/StructureRevision.h"

#include <algorithm>
#include <utility>

namespace mwr {

Equipment::Equipment(std::string equipmentName, uint16_t equipmentPhyNum)
    : name(std::move(equipmentName)), phyNum(equipmentPhyNum) {}

Card* Equipment::findCard(const std::string& cardName) const {
    for (const auto& card : cards)
        if (card->name == cardName)
            return card.get();
    return nullptr;
}

Card* Equipment::addCard(std::unique_ptr<Card> card) {
    Card* added = card.get();
    cards.push_back(std::move(card));
    // The stable sort keeps cards of equal physical number in insertion order. The returned
    // pointer stays valid because only the owning pointers move.
    std::stable_sort(cards.begin(), cards.end(), CardPtrComp());
    noteStructureChange();
    return added;
}

} // namespace mwr
