/*
 * Checks three decoders of a card's 32-byte state answer and the frame printer used by dry runs.
 * Each test captures what the call writes to stdout and compares it, along with the return value,
 * against fixed text. stateAnswer builds the answers for the first test; the other tests set the
 * bytes they need by hand.
 */
#include "xld_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 32-byte state answer: vector in bytes 2-7, equipment 9, counter 12-15, card 17.
std::vector<uint8_t> stateAnswer(uint64_t vector, uint8_t equipment, uint32_t counter, uint8_t card) {
    // Bytes not written below stay zero, which is why the expected hex lines in the cases are
    // mostly zeros.
    std::vector<uint8_t> a(32, 0);
    // Writes the value big-endian over six bytes: 0x31 lands in byte 7, and 0x100000031 also puts
    // 0x01 in byte 3.
    for (size_t i = 0; i < 6; ++i)
        a[2 + i] = static_cast<uint8_t>(vector >> (8 * (5 - i)));
    a[9] = equipment;
    for (size_t i = 0; i < 4; ++i)
        a[12 + i] = static_cast<uint8_t>(counter >> (8 * (3 - i)));
    a[17] = card;
    return a;
}

// Each case gives the answer, then the expected packets, vector, equipment and card, then the
// return code and exact stdout. A mismatch returns 1 and prints its reasons. The matching and
// nothing-expected cases return 0 and end with the whole answer as hex; with all expectations
// zero, the returned vector and counter are printed instead of compared.
TEST(CardState, AnswerChecks) {
    struct Case {
        const char *what;
        std::vector<uint8_t> answer;
        uint32_t packets, vector;
        uint16_t equipment, card;
        int result;
        std::string output;
    };
    const std::vector<Case> cases = {
        {"matching", stateAnswer(0x31, 1, 3, 1), 3, 0x31, 1, 1, 0,
         "0000000000000031000100000000000300010000000000000000000000000000\n"},
        {"missing comset 5", stateAnswer(0x11, 1, 3, 1), 3, 0x31, 1, 1, 1,
         "ERROR - initialisation vector returned (11) is not equal to the initialisation "
         "vector send (31)\nERROR - Comset 0x5 not initialized\n"},
        {"wrong equipment", stateAnswer(0x31, 2, 3, 1), 3, 0x31, 1, 1, 1,
         "ERROR - equipment (2) is not equal to the expected equipment (1)\n"},
        {"wrong card", stateAnswer(0x31, 1, 3, 4), 3, 0x31, 1, 1, 1,
         "ERROR - card (4) is not equal to the expected card (1)\n"},
        {"counter differs", stateAnswer(0x31, 1, 2, 1), 3, 0x31, 1, 1, 1,
         "WARNING - initialisation counter (2) is not equal to the number of packet (3)\n"
         "The cards keep their initialisation counters until they are reset: korvan_loader -F "
         "FILE resets them before a new load.\n"},
        {"nothing expected", stateAnswer(0x100000031ull, 0, 7, 0), 0, 0, 0, 0, 0,
         "Initialisation vector returned (100000031)\nInitialisation counter returned (7)\n"
         "0000000100000031000000000000000700000000000000000000000000000000\n"},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStdout();
        int result = checkCardInitialisationBuffer(c.answer.data(), c.packets, c.vector, c.equipment, c.card);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

// The expected values fit a stamp made of the low two bits of byte 20 above byte 21 (0x7F, 0x10
// gives 0x310) and errors equal to byte 20 shifted right by two (0x0C gives 0x03). Each set error
// bit adds one indented line under "Flash Status"; with no error bit set, nothing is printed.
TEST(FlashState, StampAndErrors) {
    struct Case {
        uint8_t byte20, byte21;
        unsigned stamp, errors;
        std::string output;
    };
    const std::vector<Case> cases = {
        {0x01, 0xFF, 0x1FF, 0, ""},
        {0x00, 0x02, 2, 0, ""},
        {0x0C, 0x00, 0, 0x03, "Flash Status : \n\t\t - Read CRC error\n\t\t - Read number sequence error\n"},
        {0x7F, 0x10, 0x310, 0x1F,
         "Flash Status : \n\t\t - Read CRC error\n\t\t - Read number sequence error\n\t\t - Read "
         "Timeout error\n\t\t - Write CRC error\n\t\t - Write number sequence error\n"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> answer(32, 0);
        answer[20] = c.byte20;
        answer[21] = c.byte21;
        EXPECT_EQ(getFlashStamp(answer.data()), c.stamp);
        testing::internal::CaptureStdout();
        EXPECT_EQ(getFlashError(answer.data()), c.errors);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    }
}

// Eighteen bytes 0, 15, ..., 255 are printed twice: first without line breaks as one hex line,
// then split after every eighth byte, which leaves a last line of two bytes.
TEST(DryRun, FramePrinting) {
    std::vector<uint8_t> frame;
    for (int i = 0; i < 18; ++i)
        frame.push_back(static_cast<uint8_t>(i * 15));
    testing::internal::CaptureStdout();
    xld_print_frame(frame.data(), static_cast<int>(frame.size()), false);
    xld_print_frame(frame.data(), static_cast<int>(frame.size()), true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "000f1e2d3c4b5a69788796a5b4c3d2e1f0ff\n"
                                                      "000f1e2d3c4b5a69\n788796a5b4c3d2e1\nf0ff\n");
}

} // namespace
