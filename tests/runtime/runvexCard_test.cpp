// Card input/output of the runtime against the virtual card, in this process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runvexCard.h"
#include "runvexMonitoring.h"
#include "runvexOpt.h"
#include "runvexTest_helpers.h"
#include "runvexVistasplus.h"

using runvextest::readAllWords;
using runvextest::readWord;
using runvextest::Table;
using runvextest::word;

namespace {

// Fixture for card tests run in this process. SetUp skips when the virtual card program is
// missing, starts one virtual card and fills opt with its defaults. Each test then adds entries to
// in and out and calls open(), or installs the tables itself.
class RunvexCard : public testing::Test {
protected:
    void SetUp() override {
        if (!runvextest::haveVirtualCard())
            GTEST_SKIP() << "korvan_vcard is not built";
        card = std::make_unique<runvextest::VirtualCard>();
        ASSERT_TRUE(card->ready());
        runvexDefaultOpt(&opt);
    }

    // Resets every entry of both tables and ignores the error code. After a skipped SetUp the
    // tables are empty, so the loops do nothing.
    void TearDown() override {
        unsigned err = 0;
        for (Table *t : {&in, &out})
            for (int i = 0; i < t->size(); ++i)
                cKorvanReset(t->data(), static_cast<unsigned>(i), &err);
    }

    // Entries must be added before this call. install hands both tables to the runtime, and each
    // entry is then initialised on the card, one index at a time.
    void open() {
        runvextest::install(&in, &out);
        unsigned err = 0;
        for (Table *t : {&in, &out})
            for (int i = 0; i < t->size(); ++i)
                ASSERT_EQ(cKorvanInit(t->data(), static_cast<unsigned>(i), &err), 0);
    }

    std::unique_ptr<runvextest::VirtualCard> card;
    Table in, out;
    runvexOpt opt;
};

} // namespace

// With a depth of 3, the five frames land in slots 0, 1, 2, 0 and 1 during one card read. The
// write position ends at 5 mod 3 = 2, frames 1 and 2 are lost, and one fifo-full line is printed.
TEST_F(RunvexCard, PolledInputOverflowKeepsTheNewest) {
    in.add("fifo", TYPE_FRM_KORVAN, TYPE_MSG_POLLING, 4, 3, 0x1001);
    open();
    for (uint32_t v = 1; v <= 5; ++v)
        ASSERT_TRUE(card->send(0x1001, word(v)));
    testing::internal::CaptureStderr();
    // With a null log file, nothing is logged.
    processReadCard(nullptr, &opt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The software fifo is full for message <fifo>\n");
    EXPECT_EQ(in[0].hardError, RUNVEX_FIFO_FULL);
    EXPECT_EQ(in[0].p_write, 2); // wrapped past the read position
    t_error result;
    EXPECT_EQ(readAllWords("fifo", &result), (std::vector<uint32_t>{3, 4, 5}));
    // Once the three kept words are read, the fifo is empty and a further read reports no message.
    EXPECT_EQ(result, RUNVEX_ERROR_NO_MSG);
}

// Depth 4: the first cycle writes 1, 2 and 3, and one read takes 1. In the second cycle 4, 5 and 6
// overtake the unread 2 and 3, so only the new frames are read back.
TEST_F(RunvexCard, UnreadFramesOverwrittenByLaterCycles) {
    in.add("fifo", TYPE_FRM_KORVAN, TYPE_MSG_POLLING, 4, 4, 0x1001);
    open();
    for (uint32_t v : {1u, 2u, 3u})
        ASSERT_TRUE(card->send(0x1001, word(v)));
    processReadCard(nullptr, &opt);
    t_error result;
    EXPECT_EQ(readWord("fifo", &result), 1u); // 2 and 3 stay unread
    for (uint32_t v : {4u, 5u, 6u})
        ASSERT_TRUE(card->send(0x1001, word(v)));
    // Across cycles the ring keeps depth - 1 unread frames: once the write position
    // catches the read position, the oldest unread frames are given up.
    processReadCard(nullptr, &opt);
    EXPECT_EQ(readAllWords("fifo", &result), (std::vector<uint32_t>{4, 5, 6}));
}

// An empty one-reading input sets the entry's hard error to no frame without printing anything,
// and a read then reports no message.
TEST_F(RunvexCard, OneReadingInputWithoutFrameIsQuiet) {
    in.add("sample", TYPE_FRM_KORVAN, TYPE_MSG_ONE_READING, 4, 1, 0x1001);
    open();
    testing::internal::CaptureStderr();
    processReadCard(nullptr, &opt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(in[0].hardError, RUNVEX_NO_FRAME);
    t_error result;
    readWord("sample", &result);
    EXPECT_EQ(result, RUNVEX_ERROR_NO_MSG);
}

// Four steps feed one AFDX entry. An IP length of 44 fails the size check, SN 255 passes, 2 after
// 255 fails the sequence check, and 3 after 2 passes. Frames with an error are still stored but
// not logged, which leaves two log lines.
TEST_F(RunvexCard, AfdxChecksFlagStoredFramesAndSkipTheLog) {
    in.add("afdx", TYPE_FRM_A664P7, TYPE_MSG_ONE_READING, 64, 1, 0x1002);
    open();
    runvextest::TempDir dir;
    const std::string path = dir.file("log.txt");
    FILE *log = std::fopen(path.c_str(), "w");
    // Turning monitoring on with message data makes processReadCard log to the file, and nb_frame
    // counts the lines it writes.
    opt.monitoringOn = 1;
    opt.typeOfData = RUNVEX_DATA_MESSAGES;
    struct Step {
        uint32_t ipLength;
        uint8_t sn;
        t_error hardError;
        const char *printed;
    } steps[] = {
        {44, 1, RUNVEX_INCORRECT_SIZE_IP_FRAME, ""},
        {48, 255, RUNVEX_NO_ERROR, ""},
        {48, 2, RUNVEX_AFDX_SN_ERROR,
         "Message <afdx> - sequence number (SN) error, old SN : 255, current SN:2\n"},
        {48, 3, RUNVEX_NO_ERROR, ""},
    };
    // nb_frame is a counter shared with the runtime. It is zeroed so that the final check counts
    // only this test's lines.
    nb_frame = 0;
    for (const Step &s : steps) {
        ASSERT_TRUE(card->send(0x1002, runvextest::afdxFrame(in[0].writtenSize, s.ipLength, s.sn)));
        testing::internal::CaptureStderr();
        processReadCard(log, &opt);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), s.printed);
        EXPECT_EQ(in[0].hardError, s.hardError) << s.ipLength << " " << int(s.sn);
        EXPECT_EQ(in.slot(0, 0)[17], s.ipLength); // the frame is stored anyway
    }
    std::fclose(log);
    EXPECT_EQ(nb_frame, 2); // only the frames without error are logged
}

// Of the two writes to the queued output, only the value 2 is sent, and only once. The sampled
// output is sent on each of the three cycles. A write longer than the entry's 4 bytes holds the
// refused output back, even after an earlier valid write.
TEST_F(RunvexCard, OutputsAreSentAsTheirKindSays) {
    out.add("queued", TYPE_FRM_KORVAN, TYPE_MSG_QUEUEING, 4, 1, 0x1003);
    out.add("sampled", TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 4, 1, 0x1004);
    out.add("refused", TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 4, 1, 0x1005);
    open();
    unsigned lookup = 0;
    uint32_t value = 1;
    processWriteCard(nullptr, &opt); // nothing written yet: nothing sent
    cVistasPlusWrite("queued", 4, &value, &lookup);
    value = 2;
    cVistasPlusWrite("queued", 4, &value, &lookup);
    cVistasPlusWrite("sampled", 4, &value, &lookup);
    cVistasPlusWrite("refused", 4, &value, &lookup);
    cVistasPlusWrite("refused", 5, &value, &lookup); // too long: the output is held back
    for (int cycle = 0; cycle < 3; ++cycle)
        processWriteCard(nullptr, &opt);
    EXPECT_EQ(card->drain(0x1003, 4), (std::vector<std::vector<uint8_t>>{word(2)}));
    EXPECT_EQ(card->drain(0x1004, 4).size(), 3u);
    EXPECT_EQ(card->drain(0x1005, 4).size(), 0u);
}

// korvanInitBuffer is called on installed tables without open(). Of the two sampling outputs, only
// the one named frameIO_start goes out, once. A table entry with no frame buffer makes the call
// fail with a memory error.
TEST_F(RunvexCard, PreparationSendsFrameIoOutputsOnce) {
    in.add("input", TYPE_FRM_KORVAN, TYPE_MSG_ONE_READING, 4, 1, 0x1001);
    out.add("frameIO_start", TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 8, 1, 0x1006);
    out.add("other", TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 8, 1, 0x1007);
    runvextest::install(&in, &out);
    // Starting at 99 shows that the call writes 0 on success.
    unsigned err = 99;
    EXPECT_EQ(korvanInitBuffer(&err), RUNVEX_NO_ERROR);
    EXPECT_EQ(err, 0u);
    EXPECT_EQ(card->drain(0x1006, 8).size(), 1u);
    EXPECT_EQ(card->drain(0x1007, 8).size(), 0u);
    // The buffers are reset before the second init, which then meets the entry whose buffer
    // pointer was cleared.
    EXPECT_EQ(korvanResetBuffer(&err), RUNVEX_NO_ERROR);
    out[0].pBufferAddr = nullptr; // a table without frame buffer is refused
    EXPECT_EQ(korvanInitBuffer(&err), RUNVEX_MEMORY_ERROR);
}
