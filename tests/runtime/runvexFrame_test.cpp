/*
 * Tests the AFDX frame checks on a one-entry table. store copies a built frame into the entry's
 * current write slot. check_IP_SIZE or check_SN then reads that frame, returns 0 or -1, and sets
 * the entry's hard error when the check fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runvexFrame.h"
#include "runvexTest_helpers.h"

using runvextest::Table;

namespace {

// Stores an AFDX frame in the entry's write slot, as a card read would.
void store(Table &t, const std::vector<uint8_t> &frame) {
    // The frame is built for the entry's written size, so the copy fits the slot at p_write.
    std::memcpy(t.slot(0, t[0].p_write), frame.data(), frame.size());
}

} // namespace

// For a 64-byte entry, IP total lengths from 45 to 64 pass. The values 44, 65, 0 and 0xFFFF return
// -1 and set the size error.
TEST(RunvexFrame, IpTotalLengthBounds) {
    struct Case {
        uint32_t ipLength;
        int result;
    } cases[] = {{44, -1}, {45, 0}, {64, 0}, {65, -1}, {0, -1}, {0xFFFF, -1}};
    for (const Case &c : cases) {
        Table t;
        t.add("afdx", TYPE_FRM_A664P7, TYPE_MSG_ONE_READING, 64);
        store(t, runvextest::afdxFrame(t[0].writtenSize, c.ipLength, 1));
        EXPECT_EQ(check_IP_SIZE(t.data(), 0), c.result) << c.ipLength;
        EXPECT_EQ(t[0].hardError, c.result ? RUNVEX_INCORRECT_SIZE_IP_FRAME : RUNVEX_NO_ERROR);
    }
}

// Each value is stored in SN even when it is refused. 1 is accepted after 255, and 0 after 7, but
// 2 after 255, a repeat such as 5 then 5, or a step back such as 3 then 1 is an error and prints
// one line.
TEST(RunvexFrame, SequenceNumbers) {
    struct Case {
        std::vector<uint8_t> sequence;
        std::vector<int> results;
        std::string printed;
    } cases[] = {
        {{254, 255, 1}, {0, 0, 0}, ""},
        {{255, 2}, {0, -1}, "Message <afdx> - sequence number (SN) error, old SN : 255, current SN:2\n"},
        {{7, 0, 1}, {0, 0, 0}, ""},
        {{0, 1, 2}, {0, 0, 0}, ""},
        {{5, 5}, {0, -1}, "Message <afdx> - sequence number (SN) error, old SN : 5, current SN:5\n"},
        {{3, 1, 2}, {0, -1, 0}, "Message <afdx> - sequence number (SN) error, old SN : 3, current SN:1\n"},
    };
    for (const Case &c : cases) {
        Table t;
        t.add("afdx", TYPE_FRM_A664P7, TYPE_MSG_ONE_READING, 64);
        std::vector<int> results;
        testing::internal::CaptureStderr();
        for (uint8_t sn : c.sequence) {
            store(t, runvextest::afdxFrame(t[0].writtenSize, 50, sn));
            t[0].hardError = RUNVEX_NO_ERROR; // as every card read starts
            results.push_back(check_SN(t.data(), 0));
            EXPECT_EQ(t[0].SN, sn);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        EXPECT_EQ(results, c.results);
        // Only the last frame decides the hard error, because it was cleared before each check.
        EXPECT_EQ(t[0].hardError, c.results.back() ? RUNVEX_AFDX_SN_ERROR : RUNVEX_NO_ERROR);
    }
}
