// Files with nothing to load, or cut in the middle of a block, are refused before the
// first frame goes out: the error names the file and the reason, and no card receives
// anything. A card that still counts an earlier load is pointed at the reset.
#include "xld_process_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The two-card fixture gives the whole text for the cut cases and the RAM section from which the
// nothing-to-load texts are built.
const std::string kTwoCards = std::string(XLD_FIXTURES) + "/two_cards.ktb";
// Every refusal's standard error starts with this prefix, followed by the reason and its context
// lines.
const char kErrorPrefix[] = "Error - korvanSystemInit() : ";
// The host card's header without words, as the configurator writes it when the entry card
// is not a PCI card.
const std::string kHostHeader = "// INIT BASE STATION 0x500 KorvanPCI\n";
// A header and its 116 words.
const int kPageLines = 117;

// The first n lines of a text, and the last of them cut to `keep` characters.
std::string firstLines(const std::string &text, int n, size_t keep = std::string::npos) {
    // Steps past one newline per line: on "a\nb\nc\n" with n = 2, end becomes 2 then 4 and the cut
    // is "a\nb\n".
    size_t end = 0;
    for (int i = 0; i < n; ++i)
        end = text.find('\n', end) + 1;
    std::string cut = text.substr(0, end);
    if (keep != std::string::npos) {
        // Starting at size() - 2 steps over the last line's own newline, so lastStart is where the
        // last line begins; its first keep characters stay and its newline goes. Example:
        // "ab\ncdef\n" with keep 2 finds the newline at 2, lastStart 3, giving "ab\ncd".
        size_t lastStart = cut.rfind('\n', cut.size() - 2) + 1;
        cut = cut.substr(0, lastStart + keep);
    }
    return cut;
}

// When the marker is missing, find gives npos and the whole text is kept.
std::string ramSection(const std::string &text) { return text.substr(0, text.find("// FLASH RAM INIT")); }

class Refusals : public testing::Test {
protected:
    // The card_ member has already pointed KORVAN_VCARD_DIR at its folder, so every loader run
    // here talks to this test's card.
    void SetUp() override {
        if (std::string(XLD_VCARD_PATH).empty()) {
            GTEST_SKIP() << "korvan_vcard is not built";
        }
        ASSERT_TRUE(card_.start());
    }
    // Writes into the card's folder, which its destructor removes; a later call with the same name
    // overwrites the file, so every case reuses refused.ktb.
    std::string write(const std::string &name, const std::string &text) {
        const std::string path = card_.dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    VirtualCard card_;
};

TEST_F(Refusals, NothingToLoadOrCutFilesSendNothing) {
    const std::string full = readText(kTwoCards);
    const std::string ram = ramSection(full);
    // RAM, then a flash RAM section holding a copy of it, then an NVM section holding only the
    // first 2 × 117 = 234 lines of the RAM section.
    const std::string nvmOfHostOnly =
        ram + "// FLASH RAM INIT\n" + ram + "// FLASH NVM\n" + firstLines(ram, 2 * kPageLines);
    struct Case {
        const char *what;
        std::vector<std::string> options;
        std::string path; // empty: the case's text written to a file
        std::string text;
        std::string error;
        std::vector<std::string> context; // "%" stands for the file's path
    };
    const std::vector<Case> cases = {
        {"a folder", {}, card_.dir(), "", "Cannot open file", {"  %: Is a directory"}},
        {"an empty file", {}, "", "", "Badly formated file", {"  %: the file is empty: nothing to load"}},
        {"no RAM word",
         {},
         "",
         kHostHeader + "// FLASH RAM INIT\n" + ram,
         "Badly formated file",
         {"  %: the RAM configuration holds no configuration word: nothing to load"}},
        {"flash without a flash RAM section",
         {"-N"},
         "",
         ram,
         "Badly formated file",
         {"  %: the flash RAM initialisation (after \"// FLASH RAM INIT\") holds no "
          "configuration word: nothing to load"}},
        {"flash of the host card only",
         {"-N"},
         "",
         nvmOfHostOnly,
         "Badly formated file",
         {"  %: the flash NVM configuration (after \"// FLASH NVM\") holds no configuration "
          "word for a card to flash: nothing to load"}},
        {"reset of nothing",
         {"-F"},
         "",
         kHostHeader + "// FLASH RAM INIT\n" + ram,
         "Badly formated file",
         {"  %: the RAM configuration holds no configuration word: nothing to load"}},
        {"memory check of nothing",
         {"-c"},
         "",
         "// FLASH RAM INIT\n// FLASH NVM\n",
         "Badly formated file",
         {"  %: no section holds a block: nothing to check"}},
        {"cut after a whole word",
         {},
         "",
         firstLines(full, 470),
         "Badly formated file",
         {"  at %, line 470: 0007000005000000",
          "  the file ends in the middle of the block opened at line 469"}},
        {"cut inside a word",
         {},
         "",
         firstLines(full, 470, 8),
         "Badly formated file",
         {"  at %, line 470: 00070000", "  a word line holds 16 hexadecimal digits, this one 8"}},
        {"cut in the NVM section of a RAM load",
         {},
         "",
         firstLines(full, 1642),
         "Badly formated file",
         {"  at %, line 1642: 0007000005000000",
          "  the file ends in the middle of the block opened at line 1641"}},
    };
    // The cases run in turn against the same card, so the check that neither card has a "blocks"
    // entry also covers every case before it.
    for (const Case &c : cases) {
        const std::string path = c.path.empty() ? write("refused.ktb", c.text) : c.path;
        std::vector<std::string> args = c.options;
        args.push_back(path);
        ProgramRun run = runProgram(XLD_LOADER_PATH, args);
        // Every refusal here must end with exit code 255.
        EXPECT_EQ(run.exitCode, 255) << c.what;
        std::string expected = std::string(kErrorPrefix) + c.error + "\n";
        // Each line is copied so its first "%" can be replaced by the path actually used.
        for (std::string line : c.context) {
            size_t at = line.find('%');
            if (at != std::string::npos)
                line.replace(at, 1, path);
            expected += line + "\n";
        }
        EXPECT_EQ(run.err, expected) << c.what;
        // Standard output must hold neither word, and the state file must show no block for either
        // card.
        EXPECT_EQ(run.out.find("success"), std::string::npos) << c.what << run.out;
        EXPECT_EQ(run.out.find("Sending"), std::string::npos) << c.what << run.out;
        const std::string state = card_.state();
        for (const char *id : {"0x500", "0x501"}) {
            EXPECT_EQ(stateField(state, id, "blocks"), -1) << c.what << " " << id;
        }
    }
}

TEST_F(Refusals, UnreadableFile) {
    // Root gets past file permissions, so chmod 0 would not make the file unreadable.
    if (geteuid() == 0) {
        GTEST_SKIP() << "every file is readable for root";
    }
    const std::string path = write("unreadable.ktb", readText(kTwoCards));
    chmod(path.c_str(), 0);
    ProgramRun run = runProgram(XLD_LOADER_PATH, {path});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.err, std::string(kErrorPrefix) + "Cannot open file\n  " + path + ": Permission denied\n");
}

TEST_F(Refusals, ACardThatStillCountsAnEarlierLoadIsPointedAtTheReset) {
    // The second load of the same file is refused with a warning naming the reset, and after -F
    // the same load succeeds again.
    ASSERT_EQ(runProgram(XLD_LOADER_PATH, {kTwoCards}).exitCode, 0);
    ProgramRun again = runProgram(XLD_LOADER_PATH, {kTwoCards});
    EXPECT_EQ(again.exitCode, 255);
    EXPECT_NE(again.out.find("WARNING - initialisation counter (4) is not equal to the number "
                             "of packet (2)\nThe cards keep their initialisation counters until "
                             "they are reset: korvan_loader -F FILE resets them before a new "
                             "load.\n"),
              std::string::npos)
        << again.out;
    ASSERT_EQ(runProgram(XLD_LOADER_PATH, {"-F", kTwoCards}).exitCode, 0);
    ProgramRun afterReset = runProgram(XLD_LOADER_PATH, {kTwoCards});
    EXPECT_EQ(afterReset.exitCode, 0) << afterReset.out;
}

} // namespace
