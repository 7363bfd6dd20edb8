/*
 * Builds a card, checks its type word and keeps its ports in physical-number order as they are
 * added. A card with an unknown type word throws from its constructor.
 */
#include "model/Card.h"
#include "model/Exceptions.h"

#include "model/StructureRevision.h"

#include <algorithm>
#include <utility>

namespace mwr {

namespace {
const char* const BAD_CARD_TYPE = "Error - Bad Card type : ";
} // namespace

Card::Card(std::string cardName, const std::string& typeText, uint16_t cardPhyNum)
    : name(std::move(cardName)),
      phyNum(cardPhyNum), benchCardTypes{TYPE_CARD::KorvanPCI, TYPE_CARD::KorvanLS, TYPE_CARD::KorvanBS} {
    // setType throws when findCardType rejects the text, so construction fails for an unknown type
    // word.
    setType(typeText);
}

void Card::setType(const std::string& typeText) {
    if (!findCardType(typeText, type))
        throw mwr_text_exception(BAD_CARD_TYPE + typeText);
}

Port* Card::findPort(const std::string& portName) const {
    for (const auto& port : ports)
        if (port->name == portName)
            return port.get();
    return nullptr;
}

// The raw pointer is taken before the move and stays valid after sorting, because only the owning
// pointers are reordered.
Port* Card::addPort(std::unique_ptr<Port> port) {
    Port* added = port.get();
    ports.push_back(std::move(port));
    sortPorts();
    return added;
}

void Card::sortPorts() {
    // The stable sort keeps ports with equal keys in insertion order, and each reorder is followed
    // by noteStructureChange.
    std::stable_sort(ports.begin(), ports.end(), PortPtrComp());
    noteStructureChange();
}

bool Card::isBenchCard() const {
    // The card counts as a bench card only if its type is in benchCardTypes, which the constructor
    // fills with KorvanPCI, KorvanLS and KorvanBS.
    return std::find(benchCardTypes.begin(), benchCardTypes.end(), type) != benchCardTypes.end();
}

} // namespace mwr
