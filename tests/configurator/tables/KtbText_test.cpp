// The configuration text of a System: cards by identifier, the entry-card line, errors.
#include "TableBench.h"

#include "model/Card.h"
#include "model/Equipment.h"
#include "model/System.h"

#include <gtest/gtest.h>

namespace mwr {
namespace {

// Text of a card whose base station holds only 0x0001000000000000: header, that word, 114 zeros
// and the end word, 116 lines after the header.
std::string headerOnlySection(const std::string& title) {
    std::string text = "// INIT BASE STATION " + title + "\n0001000000000000\n";
    for (int i = 0; i < 114; ++i)
        text += "0000000000000000\n";
    return text + "0000000000000002\n";
}

// Each equipment holds a single card, CARD_1, with the given type and identifier.
void addCard(System& system, const std::string& equipment, uint16_t eqpPhyNum, const std::string& type,
             uint16_t korvanId) {
    auto eqp = std::make_unique<Equipment>(equipment, eqpPhyNum);
    auto card = std::make_unique<Card>("CARD_1", type, 1);
    card->korvanId = korvanId;
    eqp->addCard(std::move(card));
    system.addEquipment(std::move(eqp));
}

struct KtbCase {
    const char* name;
    const char* entryEquipment;
    std::string expected;
};

TEST(SystemKtb, CardsByIdentifierAndEntryLine) {
    const std::string bs = headerOnlySection("0x501 KorvanBS");
    const std::string ls = headerOnlySection("0x503 KorvanLS");
    const std::string pci = headerOnlySection("0x500 KorvanPCI");
    // Sections follow card identifiers 0x500, 0x501, 0x503 rather than the order equipments are
    // added, and the Extern card with identifier 0 writes nothing; an entry point on a rack card
    // puts one more header line, naming the PCI card, before them.
    const std::vector<KtbCase> cases = {
        {"entry on a PCI card", "EQP_P", pci + bs + ls},
        {"entry on a rack card", "EQP_A", "// INIT BASE STATION 0x500 KorvanPCI\n" + pci + bs + ls},
    };
    for (const auto& c : cases) {
        System system;
        addCard(system, "EQP_A", 2, "KorvanLS", 0x503);
        addCard(system, "EQP_B", 3, "KorvanBS", 0x501);
        addCard(system, "EQP_C", 4, "Extern", 0);
        addCard(system, "EQP_P", 5, "KorvanPCI", 0x500);
        system.entryPoint = PathName(c.entryEquipment, "CARD_1", "");
        EXPECT_EQ(system.getKtb(), c.expected) << c.name;
        // A second call must give the same text, so getKtb leaves nothing behind that changes
        // later output.
        EXPECT_EQ(system.getKtb(), c.expected) << c.name << " (second rendering)";
    }
}

TEST(SystemKtb, EntryLineWithoutAPciCard) {
    System system;
    addCard(system, "EQP_A", 2, "KorvanLS", 0x503);
    system.entryPoint = PathName("EQP_A", "CARD_1", "");
    // The extra header line names 0x500 KorvanPCI even though the system has no such card.
    EXPECT_EQ(system.getKtb(),
              "// INIT BASE STATION 0x500 KorvanPCI\n" + headerOnlySection("0x503 KorvanLS"));
}

TEST(SystemKtb, UnknownEntryPoint) {
    struct Case {
        PathName entry;
        std::string message;
    };
    // A missing card in a known equipment and a missing equipment give different messages; the
    // card path is written as equipment/card/port with the port empty.
    const std::vector<Case> cases = {
        {PathName("EQP_A", "CARD_9", ""), "Error no card found for the given pathname EQP_A/CARD_9/"},
        {PathName("EQP_Z", "CARD_1", ""), "equipment does not exist : EQP_Z"},
    };
    for (const auto& c : cases) {
        System system;
        addCard(system, "EQP_A", 2, "KorvanLS", 0x503);
        system.entryPoint = c.entry;
        EXPECT_EQ(thrownText([&] { system.getKtb(); }), c.message);
    }
}

} // namespace
} // namespace mwr
