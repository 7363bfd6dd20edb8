/*
 * Checks how CardLogic::handle turns load frames into card state and answers. Configuration blocks
 * build the counters and the vector a memory read reports, resets clear them, and frames on a
 * flash channel move a flash stamp block by block or raise error bits. Each test works on a
 * fixture BenchState keyed by card id, and channelTarget decides which card a frame id reaches and
 * whether as flash. Answers are compared with test::expectedStateAnswer, patched byte by byte
 * where a field differs, and a second fixture switches to FlashProcedure::OldNios, which answers
 * every flash-channel frame.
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

// A base-station block, and communication-set blocks 4 and 5; set 5 holds the identity
// word of card 3 of equipment 7.
const Bytes kBaseStation = words({0x0001000000000501, 0x0002000000000000});
const Bytes kComset4 = words({0x0007000004000000, 0x1111111111111111});
const Bytes kComset5 = words({0x0007000005000000, 0x0006000000070300, 0x0006000000090900});

class CardLogicTest : public testing::Test {
protected:
    CardOutput send(uint32_t id, const LoadFrame &frame, Path path = Path::Pci) {
        AnswerAddress address;
        address.path = path;
        // Ethernet answers copy this sequence and requester into their header, as the Ethernet
        // tests check.
        address.sequence = 42;
        address.requester = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
        return logic.handle(bench, id, frame, address);
    }

    Bytes readState(uint32_t id) {
        // An empty result stands for any answer count other than one, so a comparison with it
        // fails visibly.
        const CardOutput output = send(id, innerFrame(2, test::stateRequest()));
        return output.answers.size() == 1 ? output.answers[0] : Bytes{};
    }

    // Three blocks in order, numbered 1 to 3 of 3.
    void loadThreeBlocks(uint32_t id) {
        send(id, innerFrame(0, kBaseStation, 1, 3));
        send(id, innerFrame(0, kComset4, 2, 3));
        send(id, innerFrame(0, kComset5, 3, 3));
    }

    BenchState bench;
    CardLogic logic{kMaster};
};

TEST_F(CardLogicTest, ConfigurationBlocksBuildTheStateTheMemoryReadReports) {
    loadThreeBlocks(0x503);
    const CardState &card = bench.cards.at(0x503);
    EXPECT_EQ(3u, card.blocks);
    EXPECT_EQ(3u, card.counter);
    // The base-station block sets bit 0 and each comset block the bit of its number: 0x1 | 0x10 |
    // 0x20 = 0x31.
    EXPECT_EQ(0x31u, card.vector);
    EXPECT_EQ(7, card.equipment);
    EXPECT_EQ(3, card.card);

    ExpectedState expected;
    expected.vector = 0x31;
    expected.equipment = 7;
    expected.counter = 3;
    expected.card = 3;
    EXPECT_EQ(test::expectedStateAnswer(0x503, expected), readState(0x503));
}

TEST_F(CardLogicTest, CardsBeforeConfigurationCarryTheBenchIdentity) {
    struct Case {
        uint32_t id;
        uint8_t equipment;
        uint8_t card;
    };
    // Before any block these cards report equipment and card as 2 and 1, 1 and 1, and 0 and 0.
    for (const Case &c : std::vector<Case>{{0x500, 2, 1}, {0x501, 1, 1}, {0x503, 0, 0}}) {
        ExpectedState expected;
        expected.equipment = c.equipment;
        expected.card = c.card;
        EXPECT_EQ(test::expectedStateAnswer(c.id, expected), readState(c.id)) << std::hex << c.id;
    }
}

TEST_F(CardLogicTest, ResetsClearTheLoadAndKindThreeAlsoTheIdentity) {
    struct Case {
        int kind;
        uint8_t equipmentAfter;
        uint8_t cardAfter;
    };
    // Kind 1 keeps the identity loaded from comset 5, 7 and 3, while kind 3 returns card 0x501 to
    // the 1 and 1 it reports before configuration. Neither reset answers.
    for (const Case &c : std::vector<Case>{{1, 7, 3}, {3, 1, 1}}) {
        bench = BenchState{};
        loadThreeBlocks(0x501);
        const CardOutput output = send(0x501, innerFrame(c.kind, Bytes(96, 0)));
        EXPECT_TRUE(output.stateChanged);
        EXPECT_TRUE(output.answers.empty());
        const CardState &card = bench.cards.at(0x501);
        EXPECT_EQ(0u, card.blocks) << c.kind;
        EXPECT_EQ(0u, card.counter) << c.kind;
        EXPECT_EQ(0u, card.vector) << c.kind;
        EXPECT_EQ(c.kind, card.lastReset);
        EXPECT_EQ(c.equipmentAfter, card.equipment) << c.kind;
        EXPECT_EQ(c.cardAfter, card.card) << c.kind;
    }
}

TEST_F(CardLogicTest, VersionAnswerCarriesTheHardwareVersionAndIdentity) {
    const CardOutput output = send(0x500, innerFrame(2, test::versionRequest()));
    ASSERT_EQ(1u, output.answers.size());
    Bytes expected = test::expectedStateAnswer(0x500, ExpectedState{});
    // The hardware version goes big-endian into answer bytes 68 to 71. Bytes 73 and 81 take 2 and
    // 1, the equipment and card 0x500 reports before configuration.
    expected[64 + 4] = static_cast<uint8_t>(kHardwareVersion >> 24);
    expected[64 + 5] = static_cast<uint8_t>(kHardwareVersion >> 16);
    expected[64 + 6] = static_cast<uint8_t>(kHardwareVersion >> 8);
    expected[64 + 7] = static_cast<uint8_t>(kHardwareVersion);
    expected[64 + 9] = 2;
    expected[64 + 17] = 1;
    EXPECT_EQ(expected, output.answers[0]);
}

TEST_F(CardLogicTest, UnknownReadSelectorGetsNoAnswer) {
    // A read with a selector the card does not know gets no answer, and neither does an empty
    // read.
    EXPECT_TRUE(send(0x501, innerFrame(2, words({0x0007000004000000, 0x0009000000000000}))).answers.empty());
    EXPECT_TRUE(send(0x501, innerFrame(2, Bytes{})).answers.empty());
}

TEST_F(CardLogicTest, FlashChannelMovesTheStampBlockByBlock) {
    Bytes format(128, 0);
    format[112] = format[113] = 0xAA;
    // Channel 0x504 belongs to card 0x503. The format block sets the stamp to 1 and each block in
    // order adds one, so two blocks bring it to 3; none of them counts as a RAM configuration
    // block.
    send(0x504, innerFrame(5, format, 0, 0));
    EXPECT_EQ(1, bench.cards.at(0x503).flashStamp);
    send(0x504, innerFrame(0, kBaseStation, 1, 2));
    send(0x504, innerFrame(0, kComset4, 2, 2));
    const CardState &card = bench.cards.at(0x503);
    EXPECT_EQ(3, card.flashStamp);
    EXPECT_EQ(0, card.flashErrors);
    EXPECT_EQ(0u, card.blocks) << "flash blocks are not RAM configuration";

    const CardOutput output = send(0x503, innerFrame(2, test::flashRequest()));
    ExpectedState expected;
    expected.flashStamp = 3;
    ASSERT_EQ(1u, output.answers.size());
    EXPECT_EQ(test::expectedStateAnswer(0x503, expected), output.answers[0]);
}

TEST_F(CardLogicTest, FlashFaultsRaiseTheirErrorBits) {
    Bytes format(128, 0);
    format[112] = format[113] = 0xAA;
    struct Case {
        const char *what;
        std::vector<LoadFrame> frames;
        uint8_t errors;
        uint16_t stamp;
    };
    // Faults on channel 0x506, which belongs to card 0x505. Block 2 before block 1 sets bit 0x40
    // and keeps the stamp at 1. A format without the 0xAA marker sets 0x20 and leaves the stamp at
    // 0. A protected block before any session sets 0x20.
    const std::vector<Case> cases = {
        {"block out of order", {innerFrame(5, format, 0, 0), innerFrame(0, kComset4, 2, 2)}, 0x40, 1},
        {"format without its marker", {innerFrame(5, Bytes(128, 0), 0, 0)}, 0x20, 0},
        {"protected block without a session",
         {innerFrame(5, format, 0, 0), innerFrame(0, kComset4, 1, 1, true)},
         0x20,
         1},
    };
    for (const Case &c : cases) {
        bench = BenchState{};
        for (const LoadFrame &frame : c.frames)
            send(0x506, frame);
        EXPECT_EQ(c.errors, bench.cards.at(0x505).flashErrors) << c.what;
        EXPECT_EQ(c.stamp, bench.cards.at(0x505).flashStamp) << c.what;
    }
}

TEST_F(CardLogicTest, StampFieldSplitsTenBitsOverTwoBytes) {
    bench.cards[0x501].flashStamp = 0x1FF;
    bench.cards[0x501].flashErrors = 0x0C;
    const Bytes answer = readState(0x501);
    // The stamp spans ten bits over bytes 84 and 85: byte 85 holds its low eight bits, and byte 84
    // its top two under the error bits. Stamp 0x1FF with errors 0x0C gives 0x0C | 0x01 = 0x0D,
    // then 0xFF.
    EXPECT_EQ(0x0D, answer[64 + 20]);
    EXPECT_EQ(0xFF, answer[64 + 21]);
}

TEST_F(CardLogicTest, EthernetAnswersUseLayoutAWithTheCardsZeroAddress) {
    const CardOutput output = send(0x501, innerFrame(2, test::stateRequest()), Path::Ethernet);
    ASSERT_EQ(1u, output.answers.size());
    // Over Ethernet the answer starts with the requester's six bytes and carries the sequence, 42,
    // in byte 21.
    Bytes expected = test::expectedStateAnswer(0x501, ExpectedState{0, 1, 0, 1, 0, 0});
    const Bytes requester = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(requester.begin(), requester.end(), expected.begin());
    expected[21] = 42;
    EXPECT_EQ(expected, output.answers[0]);
}

// A 128-byte format block with the 0xAA marker in bytes 112 and 113; without the marker the flash
// load fails with 0x20.
Bytes formatBlock() {
    Bytes format(128, 0);
    format[112] = format[113] = 0xAA;
    return format;
}

// The answer an older-generation card 0x501 (card 1 of equipment 1) gives to a flash frame.
Bytes expectedFlashAnswer(uint8_t result, uint16_t stamp, uint8_t errors) {
    ExpectedState state;
    state.equipment = 1;
    state.card = 1;
    state.flashStamp = stamp;
    state.flashErrors = errors;
    Bytes answer = test::expectedStateAnswer(0x501, state);
    // Byte 71 carries the result of the flash step: 1 for an accepted step, 0 for one that raised
    // an error.
    answer[64 + 7] = result;
    return answer;
}

// Cards of the older generation, which answer every frame of their flash channel.
class OldFlashAnswerTest : public CardLogicTest {
protected:
    // The fixture's logic is replaced before each test, so every send goes through the older flash
    // procedure.
    OldFlashAnswerTest() { logic = CardLogic{kMaster, FlashProcedure::OldNios}; }

    test::Session session = test::sampleSession();
};

TEST_F(OldFlashAnswerTest, EveryFlashFrameIsAnsweredWithItsResult) {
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
    // Each step's answer carries the stamp and error bits after that frame. An authentication
    // request on the flash channel is answered too, with stamp 1 on success and error 0x20 under
    // another key.
    const std::vector<Case> cases = {
        {"blocks in order",
         {{format, 1, 1, 0},
          {innerFrame(0, kBaseStation, 1, 2), 1, 2, 0},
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

TEST_F(OldFlashAnswerTest, EthernetAnswerIsLayoutAToTheRequester) {
    const CardOutput output = send(0x502, innerFrame(5, formatBlock(), 0, 0), Path::Ethernet);
    ASSERT_EQ(1u, output.answers.size());
    Bytes expected = expectedFlashAnswer(1, 1, 0);
    const Bytes requester = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(requester.begin(), requester.end(), expected.begin());
    expected[21] = 42;
    EXPECT_EQ(expected, output.answers[0]);
}

TEST_F(OldFlashAnswerTest, OnlyTheFlashChannelAnswersFlashWrites) {
    // A reset on the flash channel, and flash-style writes on the card's own channel 0x501, get no
    // answer under this procedure.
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
    // The read reflects the earlier writes on 0x501: vector 1 and counter 1 from the base-station
    // block, and flash stamp 1.
    EXPECT_EQ(test::expectedStateAnswer(0x501, state), read.answers[0]);
}

TEST(NvmFlash, FlashWritesAreNotAnswered) {
    BenchState bench;
    const CardLogic logic{kMaster};
    // Without OldNios every flash write changes state but none is answered. Block 9 of 1 adds
    // nothing, so the stamp stops at 2, after the format and block 1.
    const std::vector<LoadFrame> frames = {innerFrame(5, formatBlock(), 0, 0),
                                           innerFrame(0, kBaseStation, 1, 1), innerFrame(0, kComset4, 9, 1)};
    for (const LoadFrame &frame : frames) {
        const CardOutput output = logic.handle(bench, 0x502, frame, AnswerAddress{});
        EXPECT_TRUE(output.stateChanged);
        EXPECT_TRUE(output.answers.empty());
    }
    EXPECT_EQ(2, bench.cards.at(0x501).flashStamp);
}

TEST(ChannelTarget, EvenIdsAboveThePciCardAreFlashChannels) {
    struct Case {
        uint32_t id;
        uint32_t card;
        bool isFlash;
    };
    // In these cases an even id from 0x502 up targets the card one below it as a flash channel;
    // 0x1000 maps to 0xFFF. 0x500, 0x501 and the odd 0xFFF target themselves.
    const std::vector<Case> cases = {{0x500, 0x500, false},
                                     {0x501, 0x501, false},
                                     {0x502, 0x501, true},
                                     {0xFFF, 0xFFF, false},
                                     {0x1000, 0xFFF, true}};
    for (const Case &c : cases) {
        const ChannelTarget target = channelTarget(c.id);
        EXPECT_EQ(c.card, target.cardId) << std::hex << c.id;
        EXPECT_EQ(c.isFlash, target.isFlash) << std::hex << c.id;
    }
}

} // namespace
} // namespace korvan::vcard
