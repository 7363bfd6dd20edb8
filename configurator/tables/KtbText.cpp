// The configuration text of one card and of one whole System.
#include "model/Card.h"
#include "model/Conversions.h"
#include "model/Exceptions.h"
#include "model/System.h"

#include <algorithm>
#include <functional>
#include <ostream>

namespace mwr {

namespace {

const char* const NO_ENTRY_CARD_MESSAGE = "Error no card found for the given pathname ";
// A bench entered by a rack or switch card is still loaded through the PCI card 0x500: this
// empty base-station header tells the loader where the configuration enters.
const char* const PCI_ENTRY_LINE = "// INIT BASE STATION 0x500 KorvanPCI\n";
// Text handed on to a stream at a time: large enough to keep the writes few, small enough to
// stay in the cache.
const size_t KTB_PIECE_BYTES = 1 << 20;

struct CardOfEquipment {
    Card* card;
    const Equipment* equipment;
};

// Every card with the equipment that holds it, by card identifier. The sort is stable, so
// cards of one identifier stay in equipment order and the text never depends on addresses.
std::vector<CardOfEquipment> cardsByKorvanId(const System& system) {
    std::vector<CardOfEquipment> cards;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            cards.push_back({card.get(), equipment.get()});
    std::stable_sort(cards.begin(), cards.end(),
                     [](const auto& a, const auto& b) { return a.card->korvanId < b.card->korvanId; });
    return cards;
}

const Card& entryCard(const System& system) {
    const Equipment* equipment = system.findEquipment(system.entryPoint.equipment);
    const Card* card = equipment->findCard(system.entryPoint.card);
    if (!card)
        throw mwr_text_exception(std::string(NO_ENTRY_CARD_MESSAGE) + system.entryPoint.asString());
    return *card;
}

} // namespace

std::string Card::getKtbTitle() const { return hexUintToStrComment(korvanId) + " " + cardTypeText(type); }

std::string Card::getKtbString(uint16_t eqpPhyNum, ConfigTransmitter transmitter) {
    std::string text;
    appendKtbString(text, eqpPhyNum, transmitter);
    return text;
}

void Card::appendKtbString(std::string& out, uint16_t eqpPhyNum, ConfigTransmitter transmitter) {
    if (!tableGenerated)
        generateConfTable(eqpPhyNum);
    confTable.appendText(out, getKtbTitle(), transmitter);
}

void System::prepareConfTables() {
    entryCard(*this);
    for (const auto& entry : cardsByKorvanId(*this))
        if (!entry.card->tableGenerated)
            entry.card->generateConfTable(entry.equipment->phyNum);
}

std::string System::getKtb() {
    std::string text;
    appendKtb(text);
    return text;
}

// Every card's text goes straight into out: a large bench's configuration is tens of
// megabytes, and each copy of it costs as much as rendering it. afterCard may hand on and
// empty what out holds.
void System::appendKtb(std::string& out, const std::function<void()>& afterCard) {
    const std::vector<CardOfEquipment> cards = cardsByKorvanId(*this);
    if (entryCard(*this).type != TYPE_CARD::KorvanPCI)
        out += PCI_ENTRY_LINE;
    for (const auto& entry : cards) {
        entry.card->appendKtbString(out, entry.equipment->phyNum, TRANSMIT_ALL);
        afterCard();
    }
}

void System::appendKtb(std::string& out) {
    appendKtb(out, [] {});
}

void System::writeKtb(std::ostream& out) {
    std::string piece;
    appendKtb(piece, [&] {
        if (piece.size() < KTB_PIECE_BYTES)
            return;
        out << piece;
        piece.clear();
    });
    out << piece;
}

} // namespace mwr
