// End-to-end runs of the old NIOS flash procedure (-n without -N) against korvan_vcard
// playing cards of the older generation, which answer every flash frame.
#include "xld_process_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = XLD_FIXTURES;
const std::string kTwoCards = kFixtures + "/two_cards.ktb";
// Card 0x501's blocks are split by another card's: the second flash format restarts the
// card's stamp at 1, and the block that follows carries index 3.
const std::string kOutOfOrder = kFixtures + "/card_flashed_out_of_order.ktb";
const char kErrorPrefix[] = "Error - korvanSystemInit() : ";
const char kOldFlashOption[] = "--old-flash";
const int kNoNamespace = 77;

// The line the loader prints for card 0x501's answer to a flash frame: layout A, 0xDD at
// 56 to 63, the result at 71, card 1 of equipment 1, the flash state at 84 and 85. Over
// Ethernet the frame starts with the loader's address and echoes the sequence number.
std::string flashAnswerLine(int result, int stamp, int errors, int sequence = -1) {
    std::vector<int> bytes(128, 0);
    bytes[12] = 0x08;
    bytes[16] = 0x05;
    bytes[17] = 0x01;
    for (size_t i = 56; i < 64; ++i)
        bytes[i] = 0xDD;
    bytes[71] = result;
    bytes[73] = 1;
    bytes[81] = 1;
    bytes[84] = errors;
    bytes[85] = stamp;
    if (sequence >= 0) {
        const int loader[] = {0x02, 0x4B, 0x56, 0x4C, 0x44, 0x52};
        for (size_t i = 0; i < 6; ++i)
            bytes[i] = loader[i];
        bytes[21] = sequence;
    }
    std::string line;
    for (int b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        line += hex;
    }
    return line + "\n";
}

bool endsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct OldFlashCase {
    const char *what;
    std::vector<std::string> args;
    int exitCode;
    std::string outTail;
    std::string err;
    long flashStamp;
};

TEST(OldNiosFlash, OverPci) {
    if (std::string(XLD_VCARD_PATH).empty()) {
        GTEST_SKIP() << "korvan_vcard is not built";
    }
    const std::string success = flashAnswerLine(1, 4, 0) + "NVM Flash success\n";
    const std::vector<OldFlashCase> cases = {
        {"plain", {"-n", "-NF", kTwoCards}, 0, success, "", 4},
        {"protected", {"-n", "-A", kTwoCards}, 0, success, "", 4},
        {"refused block",
         {"-n", "-NF", kOutOfOrder},
         255,
         "Sending block for flash id : 0x502 0x0\n...MM_RESPONSE received.\n" + flashAnswerLine(0, 1, 0x40) +
             "Bad response value from NVM\n",
         std::string(kErrorPrefix) + "Korvan receive error\n",
         1},
    };
    for (const OldFlashCase &c : cases) {
        VirtualCard card;
        ASSERT_TRUE(card.start({kOldFlashOption})) << c.what;
        ProgramRun run = runProgram(XLD_LOADER_PATH, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << run.err;
        EXPECT_TRUE(endsWith(run.out, c.outTail)) << c.what << run.out;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(stateField(card.state(), "0x501", "flashStamp"), c.flashStamp) << c.what;
        EXPECT_EQ(stateField(card.state(), "0x500", "flashStamp"), 0) << c.what;
    }
}

TEST(OldNiosFlash, OverEthernet) {
    const std::vector<OldFlashCase> cases = {
        {"plain", {"-n", "-NF", kTwoCards}, 0, flashAnswerLine(1, 4, 0, 4) + "NVM Flash success\n", "", 4},
        {"refused block",
         {"-n", "-NF", kOutOfOrder},
         255,
         flashAnswerLine(0, 1, 0x40, 5) + "Bad response value from NVM\n",
         std::string(kErrorPrefix) + "Eth receive error\n",
         1},
    };
    for (const OldFlashCase &c : cases) {
        VirtualCard folder; // started by the script inside the namespace
        std::vector<std::string> args = {XLD_ETH_SCRIPT, "old-flash-card", XLD_LOADER_PATH, XLD_VCARD_PATH};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run = runProgram("/bin/sh", args);
        if (run.exitCode == kNoNamespace) {
            GTEST_SKIP() << "no network namespace can be made here";
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << run.err;
        EXPECT_TRUE(endsWith(run.out, c.outTail)) << c.what << run.out;
        EXPECT_EQ(run.err, c.err) << c.what;
        const std::string state = readText(folder.dir() + "/korvan0.state.json");
        EXPECT_EQ(stateField(state, "0x501", "flashStamp"), c.flashStamp) << c.what;
    }
}

} // namespace
