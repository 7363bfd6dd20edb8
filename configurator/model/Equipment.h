#pragma once
// A host, rack or switch of the bench, owning its cards.
#include "model/Card.h"
#include "model/ModelTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mwr {

class Equipment {
public:
    explicit Equipment(std::string name, uint16_t phyNum = 0);
    virtual ~Equipment() = default;

    // First card with that name, or null.
    Card* findCard(const std::string& cardName) const;
    // Takes the card and keeps the cards sorted by physical number.
    Card* addCard(std::unique_ptr<Card> card);

    std::string name;
    SourcePlace place;
    EquipmentType type = EquipmentType::HOST;
    uint16_t phyNum = 0;
    std::vector<std::unique_ptr<Card>> cards;
};

// Orders the System's equipments by name, byte-wise.
// Transparent, so an equipment is found by its name without building a stand-in equipment.
struct EquipmentPtrComp {
    using is_transparent = void;
    bool operator()(const std::unique_ptr<Equipment>& a, const std::unique_ptr<Equipment>& b) const {
        return a->name < b->name;
    }
    bool operator()(const std::unique_ptr<Equipment>& a, const std::string& name) const {
        return a->name < name;
    }
    bool operator()(const std::string& name, const std::unique_ptr<Equipment>& b) const {
        return name < b->name;
    }
};

} // namespace mwr
