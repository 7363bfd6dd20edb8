/*
 * Drives CardLogic built with FlashProcedure::OldNios through load frames and checks its answers.
 * Flash frames written to channel 0x502 change card 0x501's state, and each gets one state answer
 * carrying its result, flash stamp and error bits. The fixture's send gives every frame the same
 * requester and sequence 7. The last test shows that the default procedure answers none of these
 * writes.
 */
#include "CardFrames.h"

#include "vcard/CardLogic.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

using test::Bytes;
using test::ExpectedState;
using test::innerFrame;
using test::words;

const AesKey kMaster = test::keyOf(0x01);
const Bytes kBaseStation = words({0x0001000000000501, 0x0002000000000000});
const Bytes kComset4 = words({0x0007000004000000, 0x1111111111111111});

// A 128-byte format block whose only nonzero bytes are 0xAA at 112 and 113; an all-zero block is
// refused with error bits 0x20.
Bytes formatBlock()
{
    Bytes format(128, 0);
    format[112] = format[113] = 0xAA;
    return format;
}

// The answer an older-generation card 0x501 (card 1 of equipment 1) gives to a flash frame.
Bytes expectedFlashAnswer(uint8_t result, uint16_t stamp, uint8_t errors)
{
    ExpectedState state;
    state.equipment = 1;
    state.card = 1;
    state.flashStamp = stamp;
    state.flashErrors = errors;
    Bytes answer = test::expectedStateAnswer(0x501, state);
    // Byte 71 carries the result of the flash frame: 1 when accepted, 0 when refused.
    answer[64 + 7] = result;
    return answer;
}

class OldFlashAnswerTest : public testing::Test {
protected:
    CardOutput send(uint32_t id, const LoadFrame &frame, Path path = Path::Pci)
    {
        AnswerAddress address;
        address.path = path;
        address.sequence = 7;
        address.requester = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
        return logic.handle(bench, id, frame, address);
    }

    BenchState bench;
    CardLogic logic{kMaster, FlashProcedure::OldNios};
    test::Session session = test::sampleSession();
};

TEST_F(OldFlashAnswerTest, EveryFlashFrameIsAnsweredWithItsResult)
{
    struct Step {
        LoadFrame frame;
        uint8_t result;
        uint16_t stamp;
        uint8_t errors;
    };
    struct Case {
        const char *what;
        std::vector<Step> steps;
    };
    const LoadFrame format = innerFrame(5, formatBlock(), 0, 0);
    // Stamps count accepted frames: blocks in order give 1, 2 and 3. Block 2 of 2 straight after
    // the format is refused with 0x40 and leaves the stamp at 1.
    const std::vector<Case> cases = {
        {"blocks in order",
         {{format, 1, 1, 0}, {innerFrame(0, kBaseStation, 1, 2), 1, 2, 0},
          {innerFrame(0, kComset4, 2, 2), 1, 3, 0}}},
        {"block out of order", {{format, 1, 1, 0}, {innerFrame(0, kComset4, 2, 2), 0, 1, 0x40}}},
        {"format without its marker", {{innerFrame(5, Bytes(128, 0), 0, 0), 0, 0, 0x20}}},
        {"protected block without a session",
         {{format, 1, 1, 0}, {innerFrame(0, kComset4, 1, 1, true), 0, 1, 0x20}}},
        {"authentication opens the protected load",
         {{innerFrame(4, test::authenticationRequest(kMaster, session)), 1, 1, 0}}},
        {"authentication under another key",
         {{innerFrame(4, test::authenticationRequest(test::keyOf(0x02), session)), 0, 0, 0x20}}},
    };
    for (const Case &c : cases) {
        // The bench is cleared for each case, so every case's stamps start again from zero.
        bench = BenchState{};
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step &step = c.steps[i];
            const CardOutput output = send(0x502, step.frame);
            EXPECT_TRUE(output.stateChanged) << c.what << " frame " << i;
            ASSERT_EQ(1u, output.answers.size()) << c.what << " frame " << i;
            EXPECT_EQ(expectedFlashAnswer(step.result, step.stamp, step.errors), output.answers[0])
                << c.what << " frame " << i;
        }
    }
}

TEST_F(OldFlashAnswerTest, EthernetAnswerIsLayoutAToTheRequester)
{
    const CardOutput output = send(0x502, innerFrame(5, formatBlock(), 0, 0), Path::Ethernet);
    ASSERT_EQ(1u, output.answers.size());
    // Over Ethernet the same answer starts with the requester's address and carries sequence 7 at
    // byte 21.
    Bytes expected = expectedFlashAnswer(1, 1, 0);
    const Bytes requester = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(requester.begin(), requester.end(), expected.begin());
    expected[21] = 7;
    EXPECT_EQ(expected, output.answers[0]);
}

TEST_F(OldFlashAnswerTest, OnlyTheFlashChannelAnswersFlashWrites)
{
    EXPECT_TRUE(send(0x502, innerFrame(1, Bytes(96, 0))).answers.empty());
    EXPECT_TRUE(send(0x501, innerFrame(5, formatBlock(), 0, 0)).answers.empty());
    EXPECT_TRUE(send(0x501, innerFrame(0, kBaseStation, 1, 1)).answers.empty());
    // A memory read keeps its own answer.
    const CardOutput read = send(0x501, innerFrame(2, test::flashRequest()));
    ASSERT_EQ(1u, read.answers.size());
    ExpectedState state;
    state.vector = 1;
    state.equipment = 1;
    state.counter = 1;
    state.card = 1;
    state.flashStamp = 1;
    EXPECT_EQ(test::expectedStateAnswer(0x501, state), read.answers[0]);
}

TEST(NvmFlash, FlashWritesAreNotAnswered)
{
    BenchState bench;
    const CardLogic logic{kMaster};
    const std::vector<LoadFrame> frames = {innerFrame(5, formatBlock(), 0, 0),
                                           innerFrame(0, kBaseStation, 1, 1),
                                           innerFrame(0, kComset4, 9, 1)};
    for (const LoadFrame &frame : frames) {
        const CardOutput output = logic.handle(bench, 0x502, frame, AnswerAddress{});
        EXPECT_TRUE(output.stateChanged);
        EXPECT_TRUE(output.answers.empty());
    }
    // Three writes leave card 0x501 with stamp 2.
    EXPECT_EQ(2, bench.cards.at(0x501).flashStamp);
}

} // namespace
} // namespace korvan::vcard
