// A KTB file that departs from the format anywhere is refused whole before the first frame
// goes out: the error names the line and the reason, and the card receives nothing.
#include "xld_process_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kTwoCards = std::string(XLD_FIXTURES) + "/two_cards.ktb";
const char kErrorPrefix[] = "Error - korvanSystemInit() : ";
// In two_cards.ktb, card 0x501's base station: its header at line 235, its words at 236 to
// 351, the end word last; the flash RAM marker at line 586.
const int kBaseStation501 = 235;
const int kEndWord501 = 351;
const int kFlashRamMarker = 586;
// The reason lines are compared verbatim with the last line of the loader's error, so any change
// in the loader's wording must be made here too.
const char kNotKtbLine[] = "not a line of a KTB file: a KTB line is a marker (\"// FLASH RAM INIT\", \"// "
                           "FLASH NVM\"), a base-station or comset header, or a word of 16 hexadecimal "
                           "digits";
const char kBadHeader[] = "not a header of a KTB file: \"// INIT BASE STATION 0xNNN TYPE\" or \"// INIT "
                          "COMSET 0xNN 0xNNN TYPE\" and a speed (10M, 100M, 1G or 10G) or none, TYPE "
                          "being KorvanPCI, KorvanLS, KorvanBS or Extern";

// This splits on line feeds only, so a CR before one stays in the line, and a last line end gives
// no empty trailing line.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> all;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        all.push_back(line);
    return all;
}

// Every line gets a line end, so a text that ended with one comes back unchanged from lines().
std::string joined(const std::vector<std::string> &all) {
    std::string text;
    for (const std::string &line : all)
        text += line + "\n";
    return text;
}

// One damage to the file: line `at` (from 1) is replaced, or `text` is inserted before it,
// or the line is removed.
enum class Edit { Replace, Insert, Remove };
struct Damage {
    Edit edit;
    int at;
    std::string text;
};

// `at` counts from 1. Insert puts the text at line `at` and pushes the old line down, so every
// later line number grows by one. Remove pulls the later lines up by one.
std::string damaged(const std::string &text, const Damage &damage) {
    std::vector<std::string> all = lines(text);
    auto line = all.begin() + (damage.at - 1);
    switch (damage.edit) {
    case Edit::Replace:
        *line = damage.text;
        break;
    case Edit::Insert:
        all.insert(line, damage.text);
        break;
    case Edit::Remove:
        all.erase(line);
        break;
    }
    return joined(all);
}

TEST(DamagedKtb, NothingIsSentForAnyDamage) {
    if (std::string(XLD_VCARD_PATH).empty()) {
        GTEST_SKIP() << "korvan_vcard is not built";
    }
    // One card serves all cases. Nothing is loaded on it until the final step, so every case can
    // demand that neither card holds blocks.
    VirtualCard card;
    ASSERT_TRUE(card.start());
    const std::string good = readText(kTwoCards);
    // Sixteen zeros make a well-formed word, so the only fault is where it is put.
    const std::string word(16, '0');
    struct Case {
        const char *what;
        Damage damage;
        std::string error;
        int line; // the line the error names
        std::string shown;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a comment line inside a block",
         {Edit::Insert, 300, "// a note"},
         "Badly formated file",
         300,
         "// a note",
         kNotKtbLine},
        {"a header inside a block",
         {Edit::Insert, 300, "// INIT COMSET 0x04 0x501 KorvanBS"},
         "Badly formated file",
         299,
         word,
         "the block opened at line 235 holds 64 words; a block holds 116"},
        {"a block missing a line",
         {Edit::Remove, 300, ""},
         "Badly formated file",
         kEndWord501 - 1,
         "0000000000000002",
         "the block opened at line 235 holds 115 words; a block holds 116"},
        {"a block missing its end word",
         {Edit::Replace, kEndWord501, word},
         "Badly formated file",
         kEndWord501,
         word,
         "the block opened at line 235 is the last page of its section but does not end with the end "
         "word 0000000000000002"},
        {"a block with an extra line",
         {Edit::Insert, 300, word},
         "Badly formated file",
         kEndWord501 + 1,
         "0000000000000002",
         "the block opened at line 235 holds more than 116 words"},
        {"two words on one line",
         {Edit::Replace, 300, word + word},
         "Badly formated file",
         300,
         word + word,
         "a word line holds 16 hexadecimal digits, this one 32"},
        {"an over-long line",
         {Edit::Replace, 300, std::string(100, '0')},
         "Badly formated file",
         300,
         std::string(64, '0') + "...",
         "the line is longer than any line of a KTB file (40 characters at most)"},
        {"a header with an even card id",
         {Edit::Replace, kBaseStation501, "// INIT BASE STATION 0x502 KorvanBS"},
         "Bad korvan id",
         kBaseStation501,
         "// INIT BASE STATION 0x502 KorvanBS",
         "0x502 is not a card id: a card id is 0x500, or odd from 0x501 to 0xFFF"},
        {"a header with a card id out of range",
         {Edit::Replace, kBaseStation501, "// INIT BASE STATION 0x401 KorvanBS"},
         "Bad korvan id",
         kBaseStation501,
         "// INIT BASE STATION 0x401 KorvanBS",
         "0x401 is not a card id: a card id is 0x500, or odd from 0x501 to 0xFFF"},
        {"a comset header with a one-digit comset",
         {Edit::Replace, 352, "// INIT COMSET 0x4 0x501 KorvanBS 10G"},
         "Badly formated file",
         352,
         "// INIT COMSET 0x4 0x501 KorvanBS 10G",
         kBadHeader},
        {"a header with an unknown card type",
         {Edit::Replace, kBaseStation501, "// INIT BASE STATION 0x501 KorvanXS"},
         "Badly formated file",
         kBaseStation501,
         "// INIT BASE STATION 0x501 KorvanXS",
         kBadHeader},
        {"the flash NVM marker without the flash RAM marker",
         {Edit::Remove, kFlashRamMarker, ""},
         "Badly formated file",
         1171,
         "// FLASH NVM",
         "a marker line out of place: \"// FLASH RAM INIT\" comes once, then \"// FLASH NVM\" once"},
        {"a comment line in the section not loaded",
         {Edit::Insert, 1300, "// a note"},
         "Badly formated file",
         1300,
         "// a note",
         kNotKtbLine},
    };
    for (const Case &c : cases) {
        // One path is rewritten for each case, inside the card's directory.
        const std::string path = card.dir() + "/damaged.ktb";
        std::ofstream(path, std::ios::binary) << damaged(good, c.damage);
        // The arguments are the same as in the successful load at the end, so only the damage
        // differs between the runs.
        ProgramRun run = runProgram(XLD_LOADER_PATH, {"-NF", path});
        EXPECT_EQ(run.exitCode, 255) << c.what;
        // The whole error must match: prefix and code, then file, line number and the line as
        // shown (cut to 64 characters plus "..." when too long), then the reason.
        EXPECT_EQ(run.err, std::string(kErrorPrefix) + c.error + "\n  at " + path + ", line " +
                               std::to_string(c.line) + ": " + c.shown + "\n  " + c.reason + "\n")
            << c.what;
        EXPECT_EQ(run.out.find("success"), std::string::npos) << c.what << run.out;
        // No "Sending" in the output and no blocks on either card mean the file was refused before
        // any frame went out.
        EXPECT_EQ(run.out.find("Sending"), std::string::npos) << c.what << run.out;
        const std::string state = card.state();
        for (const char *id : {"0x500", "0x501"}) {
            EXPECT_EQ(stateField(state, id, "blocks"), -1) << c.what << " " << id;
        }
    }
    // The file as the configurator writes it loads.
    ProgramRun run = runProgram(XLD_LOADER_PATH, {"-NF", kTwoCards});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(stateField(card.state(), "0x501", "blocks"), 3);
}

} // namespace
