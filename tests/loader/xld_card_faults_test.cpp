// A card that misbehaves in the middle of a load (an answer lost or spoilt, a block lost, the
// card stopped or killed) makes the loader fail with a message, never a success line, and
// a card left half-loaded fails the state check against the KTB.
#include "xld_process_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kTwoCards = std::string(XLD_FIXTURES) + "/two_cards.ktb";
const char kErrorPrefix[] = "Error - korvanSystemInit() : ";
const char kFaultVariable[] = "KORVAN_VCARD_FAULT";

// The state check of the virtual card's state against a KTB file: its exit code and output.
ProgramRun checkState(const std::string &ktb, const VirtualCard &card) {
    return runProgram("/usr/bin/env", {"python3", XLD_STATE_CHECK, ktb, card.dir() + "/korvan0.state.json"});
}

// Starts a card that plays `fault`: the variable is set for the card's start only.
bool startWithFault(VirtualCard &card, const std::string &fault) {
    setenv(kFaultVariable, fault.c_str(), 1);
    bool started = card.start();
    unsetenv(kFaultVariable);
    return started;
}

class CardFaults : public testing::Test {
protected:
    void SetUp() override {
        if (std::string(XLD_VCARD_PATH).empty()) {
            GTEST_SKIP() << "korvan_vcard is not built";
        }
    }
};

// Without switch resets, the card takes the load frames of two_cards.ktb in this order:
// 1 and 2 the blocks of card 0x500, 3 its state read (answer 1), 4 to 6 the blocks of card
// 0x501, 7 its state read (answer 2).
TEST_F(CardFaults, LoaderFailsWithAMessageAndAHalfLoadedCardFailsTheStateCheck) {
    struct Case {
        const char *fault;
        std::string error;
        std::vector<std::string> says; // on standard output
        bool halfLoaded;               // a card holds part of its blocks, or none
    };
    const std::vector<Case> cases = {
        {"drop-answer:1",
         "Korvan receive error",
         {"korvanWaitEvents - KorvanError ...0x10000004, with \n", "The card 0x500 does not answer\n"},
         true},
        {"corrupt-answer:2",
         "Korvan receive error",
         {"ERROR - equipment (fe) is not equal to the expected equipment (1)\n"},
         false},
        {"lose-frame:5",
         "Error during the reading of the state of the card",
         {"ERROR - Comset 0x4 not initialized\n"},
         true},
        // The driver gives up on the stopped card with its time-out code; the killed
        // card's link is lost.
        {"stop:5",
         "Korvan transmit error",
         {"korvanWrite - korvanError : 0x10000004", "The card 0x501 does not answer\n"},
         true},
        {"die:5",
         "Korvan transmit error",
         {"korvanWrite - korvanError : 0x00000005", "The card 0x501 does not answer\n"},
         true},
    };
    for (const Case &c : cases) {
        VirtualCard card;
        ASSERT_TRUE(startWithFault(card, c.fault)) << c.fault;
        ProgramRun run = runProgram(XLD_LOADER_PATH, {"-NF", kTwoCards});
        EXPECT_EQ(run.exitCode, 255) << c.fault << run.out;
        EXPECT_EQ(run.err.rfind(std::string(kErrorPrefix) + c.error + "\n", 0), 0u) << c.fault << run.err;
        for (const std::string &line : c.says) {
            EXPECT_NE(run.out.find(line), std::string::npos) << c.fault << ": " << line << run.out;
        }
        EXPECT_EQ(run.out.find("success"), std::string::npos) << c.fault << run.out;
        // Read before the card is stopped: a card that was stopped takes its frame when it
        // runs again.
        ProgramRun check = checkState(kTwoCards, card);
        if (c.halfLoaded) {
            EXPECT_EQ(check.exitCode, 1) << c.fault << check.out;
        } else {
            EXPECT_EQ(check.exitCode, 0) << c.fault << check.out;
        }
    }
}

TEST_F(CardFaults, StateCheckWantsWhatTheKtbGivesEachCard) {
    VirtualCard card;
    ASSERT_TRUE(card.start());
    ProgramRun load = runProgram(XLD_LOADER_PATH, {"-NF", kTwoCards});
    ASSERT_EQ(load.exitCode, 0) << load.out << load.err;
    ProgramRun check = checkState(kTwoCards, card);
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_EQ(check.out, "card 0x500: 2 blocks, counter 2, vector 0x11, equipment 2 card 1\n"
                         "card 0x501: 3 blocks, counter 3, vector 0x31, equipment 1 card 1\n");

    // The same cards against a KTB that gives card 0x501 comset 6 instead of 5.
    std::string other = readText(kTwoCards);
    const std::string comset5 = "// INIT COMSET 0x05 0x501 KorvanBS\n0007000005000000\n";
    other.replace(other.find(comset5), comset5.size(),
                  "// INIT COMSET 0x06 0x501 KorvanBS\n0007000006000000\n");
    const std::string path = card.dir() + "/other.ktb";
    std::ofstream(path, std::ios::binary) << other;
    ProgramRun against = checkState(path, card);
    EXPECT_EQ(against.exitCode, 1);
    EXPECT_NE(against.out.find("card 0x501 does not hold what the KTB gives it: vector 0x31 (KTB 0x51)\n"),
              std::string::npos)
        << against.out;
}

} // namespace
