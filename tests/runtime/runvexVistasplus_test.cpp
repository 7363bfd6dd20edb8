/*
 * Tests the runvex application accessors against in-memory tables. It covers the binary search in
 * runvexGetIndex, name lookup across tables, reads from polled FIFOs and one-reading inputs, size
 * checks and payload placement on write, and what init and reset clear. Each test builds its own
 * Table objects and calls install, which points the runtime's global tables at them. Those tables
 * must therefore outlive every accessor call in that test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runvexCard.h"
#include "runvexState.h"
#include "runvexTest_helpers.h"
#include "runvexVistasplus.h"

using runvextest::readWord;
using runvextest::Table;

namespace {

// Places a frame in a polled input's FIFO as the card processing would.
void arrive(Table &in, size_t i, uint32_t value) {
    // Writes the value at the payload offset of the slot at the write position and marks the entry
    // as received. update_position_w then advances the write position, as happens after a frame
    // arrives.
    inOutTableStrct &e = in[i];
    std::memcpy(in.slot(i, e.p_write) + e.payloadOffset, &value, sizeof value);
    e.firstCall = 1;
    update_position_w(in.data(), static_cast<unsigned>(i));
}

} // namespace

TEST(RunvexGetIndex, BinarySearchResults) {
    Table t;
    for (const char *name : {"alpha", "bravo", "charlie", "delta"})
        t.add(name, TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 4);
    // A hit returns 0 with its index. A miss returns -1 with code 1 when the search ends on an
    // entry that does not match, or code 17 when the range is empty or steps below index 0.
    struct Case {
        const char *idt;
        unsigned count;
        int result;
        unsigned code;
        unsigned index;
    } cases[] = {
        {"alpha", 4, 0, 0, 0},      {"charlie", 4, 0, 0, 2},
        {"delta", 4, 0, 0, 3},      {"bravissimo", 4, -1, 1, 0}, // search ends on one entry
        {"aardvark", 4, -1, 1, 0},                               // search ends on entry 0
        {"aardvark", 2, -1, 17, 0},                              // search steps below index 0
        {"zulu", 4, -1, 1, 0},      {"alpha", 0, -1, 17, 0},     // empty table
    };
    for (const Case &c : cases) {
        // code starts at 99 so the check shows that the search wrote it.
        unsigned index = 0, code = 99;
        // c.count - 1 is computed in unsigned, so for the empty table it wraps to the largest
        // unsigned value.
        const int result = runvexGetIndex(t.data(), c.count, c.idt, 0, c.count - 1, &index, &code);
        EXPECT_EQ(result, c.result) << c.idt;
        EXPECT_EQ(code, c.code) << c.idt;
        if (result == 0) {
            EXPECT_EQ(index, c.index) << c.idt;
        }
    }
    // A null table or a null index pointer gives -1 with code 17.
    unsigned index = 0, code = 0;
    EXPECT_EQ(runvexGetIndex(nullptr, 4, "alpha", 0, 3, &index, &code), -1);
    EXPECT_EQ(code, 17u);
    EXPECT_EQ(runvexGetIndex(t.data(), 4, "alpha", 0, 3, nullptr, &code), -1);
    EXPECT_EQ(code, 17u);
}

// The setup library sorts each frame kind separately: AFDX names, then korvan names.
TEST(RunvexAccessors, FindEveryEntryWhateverTheGrouping) {
    Table in, out;
    // The outputs hold two sorted AFDX names followed by two sorted korvan names, so the table as
    // a whole is out of order. Every name must still be found, with lookup 0.
    for (const char *name : {"zeta", "zulu"})
        out.add(name, TYPE_FRM_A664P7, TYPE_MSG_SAMPLING, 64);
    for (const char *name : {"alpha", "mike"})
        out.add(name, TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 4);
    runvextest::install(&in, &out);
    for (const char *name : {"alpha", "mike"}) {
        uint32_t value = 7;
        unsigned lookup = 99;
        EXPECT_EQ(cVistasPlusWrite(name, sizeof value, &value, &lookup), RUNVEX_NO_ERROR) << name;
        EXPECT_EQ(lookup, 0u);
    }
    unsigned lookup = 0;
    EXPECT_EQ(cVistasPlusInit("zulu", &lookup), RUNVEX_NO_ERROR);
    EXPECT_EQ(cVistasPlusReset("zeta", &lookup), RUNVEX_NO_ERROR);
}

TEST(RunvexAccessors, UnknownNameGivesNotFound) {
    Table in, out;
    in.add("input", TYPE_FRM_KORVAN, TYPE_MSG_ONE_READING, 4);
    out.add("output", TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 4);
    runvextest::install(&in, &out);
    uint32_t value = 0;
    unsigned lookup = 0;
    // Reads look only at inputs and writes only at outputs, so a name from the other table is not
    // found.
    EXPECT_EQ(cVistasPlusRead("output", 4, &value, &lookup), RUNVEX_INDEX_NOT_FOUND);
    EXPECT_EQ(cVistasPlusWrite("input", 4, &value, &lookup), RUNVEX_INDEX_NOT_FOUND);
    EXPECT_EQ(cVistasPlusInit("nowhere", &lookup), RUNVEX_INDEX_NOT_FOUND);
    EXPECT_EQ(cVistasPlusReset("nowhere", &lookup), RUNVEX_INDEX_NOT_FOUND);
    // lookup keeps the search code of the last failed lookup, which is 1 or 17 depending on where
    // the search stopped.
    EXPECT_TRUE(lookup == 1u || lookup == 17u);
    EXPECT_EQ(cVistasPlusRead(nullptr, 4, &value, &lookup), RUNVEX_INDEX_NOT_FOUND);
    EXPECT_EQ(in[0].appError, RUNVEX_NO_ERROR); // a name not found touches no entry
}

TEST(RunvexAccessors, PolledInputYieldsOldestFirst) {
    Table in, out;
    // A depth of 4 gives four slots, so the three arrivals below leave one slot free.
    in.add("fifo", TYPE_FRM_KORVAN, TYPE_MSG_POLLING, 4, 4);
    runvextest::install(&in, &out);
    for (uint32_t v : {11u, 12u, 13u})
        arrive(in, 0, v);
    t_error result;
    EXPECT_EQ(readWord("fifo", &result), 11u);
    EXPECT_EQ(readWord("fifo", &result), 12u);
    EXPECT_EQ(readWord("fifo", &result), 13u);
    EXPECT_EQ(result, RUNVEX_NO_ERROR);
    // The fourth read finds the FIFO empty and records RUNVEX_ERROR_NO_MSG both as its result and
    // in appError.
    readWord("fifo", &result);
    EXPECT_EQ(result, RUNVEX_ERROR_NO_MSG);
    EXPECT_EQ(in[0].appError, RUNVEX_ERROR_NO_MSG);
}

TEST(RunvexAccessors, NoFrameThisCycleHidesOlderFrames) {
    Table in, out;
    in.add("fifo", TYPE_FRM_KORVAN, TYPE_MSG_POLLING, 4, 4);
    runvextest::install(&in, &out);
    arrive(in, 0, 5);
    // With RUNVEX_NO_FRAME in hardError, the read reports no message even though a frame waits in
    // the FIFO.
    in[0].hardError = RUNVEX_NO_FRAME;
    t_error result;
    readWord("fifo", &result);
    EXPECT_EQ(result, RUNVEX_ERROR_NO_MSG);
}

TEST(RunvexAccessors, FullFifoIsReadToTheEnd) {
    Table in, out;
    // Three slots and three arrivals bring the write position back to the read position. All three
    // values must still come out, oldest first, and reading clears hardError.
    in.add("fifo", TYPE_FRM_KORVAN, TYPE_MSG_POLLING, 4, 3);
    runvextest::install(&in, &out);
    for (uint32_t v : {1u, 2u, 3u})
        arrive(in, 0, v);
    in[0].hardError = RUNVEX_FIFO_FULL; // read and write positions met
    t_error result;
    EXPECT_EQ(runvextest::readAllWords("fifo", &result), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(result, RUNVEX_ERROR_NO_MSG);
    EXPECT_EQ(in[0].hardError, RUNVEX_NO_ERROR);
}

TEST(RunvexAccessors, OneReadingInputGivesItsFrameOnce) {
    Table in, out;
    in.add("sample", TYPE_FRM_KORVAN, TYPE_MSG_ONE_READING, 8);
    runvextest::install(&in, &out);
    t_error result;
    readWord("sample", &result);
    EXPECT_EQ(result, RUNVEX_ERROR_NO_MSG); // nothing ever received
    const uint8_t payload[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A korvan payload starts at byte 0 of slot 0.
    std::memcpy(in.slot(0, 0), payload, sizeof payload);
    in[0].firstCall = 1;
    uint8_t data[9] = {};
    unsigned lookup = 0;
    // Nine bytes exceed the 8-byte payload and are refused. A 4-byte read copies only four bytes,
    // so data[4] stays 0, and the frame is given out only once.
    EXPECT_EQ(cVistasPlusRead("sample", 9, data, &lookup), RUNVEX_INCORRECT_SIZE_PAYLOAD);
    EXPECT_EQ(cVistasPlusRead("sample", 4, data, &lookup), RUNVEX_NO_ERROR);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 5), (std::vector<uint8_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(cVistasPlusRead("sample", 4, data, &lookup), RUNVEX_ERROR_NO_MSG);
}

TEST(RunvexAccessors, WriteChecksSizes) {
    Table in, out;
    out.add("afdx", TYPE_FRM_A664P7, TYPE_MSG_QUEUEING, 64);
    out.add("korvan", TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 8);
    runvextest::install(&in, &out);
    struct Case {
        const char *idt;
        size_t size;
        uint32_t ipLength;
        t_error result;
    } cases[] = {
        {"korvan", 9, 0, RUNVEX_INCORRECT_SIZE_PAYLOAD},
        {"afdx", 65, 48, RUNVEX_INCORRECT_SIZE_PAYLOAD},
        {"afdx", 48, 44, RUNVEX_INCORRECT_SIZE_IP_FRAME},
        {"afdx", 48, 65, RUNVEX_INCORRECT_SIZE_IP_FRAME},
        {"afdx", 3, 48, RUNVEX_INCORRECT_SIZE_IP_FRAME}, // too short to hold the length
        {"afdx", 48, 45, RUNVEX_NO_ERROR},
        {"afdx", 64, 64, RUNVEX_NO_ERROR},
        {"korvan", 8, 0, RUNVEX_NO_ERROR},
    };
    for (const Case &c : cases) {
        // At least 80 bytes, so bytes 2 and 3 can hold the length even in the 3-byte case; only
        // c.size bytes are passed.
        std::vector<uint8_t> data(c.size > 80 ? c.size : 80, 0xAB);
        data[2] = static_cast<uint8_t>(c.ipLength >> 8);
        data[3] = static_cast<uint8_t>(c.ipLength & 0xFF);
        const size_t i = std::string(c.idt) == "afdx" ? 0 : 1;
        // The snapshot shows that a refused write leaves the slot untouched. flagToWrite is
        // cleared first so that the checks reflect only this call.
        const std::vector<uint8_t> before(out.slot(i, 0), out.slot(i, 0) + out[i].writtenSize);
        out[i].flagToWrite = 0;
        unsigned lookup = 0;
        EXPECT_EQ(cVistasPlusWrite(c.idt, c.size, data.data(), &lookup), c.result)
            << c.idt << " " << c.size << " " << c.ipLength;
        // appError records the same result that the call returns.
        EXPECT_EQ(out[i].appError, c.result);
        const std::vector<uint8_t> after(out.slot(i, 0), out.slot(i, 0) + out[i].writtenSize);
        if (c.result != RUNVEX_NO_ERROR) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(out[i].flagToWrite, 0);
        } else {
            EXPECT_EQ(out[i].flagToWrite, 1);
            EXPECT_EQ(out[i].firstCall, 1);
        }
    }
}

TEST(RunvexAccessors, WriteReplacesThePayloadAndRunsServices) {
    Table in, out;
    out.add("afdx", TYPE_FRM_A664P7, TYPE_MSG_QUEUEING, 64);
    runvextest::install(&in, &out);
    uint8_t *frame = out.slot(0, 0);
    std::memset(frame, 0xEE, out[0].writtenSize);
    // The callbacks are capture-less lambdas, so the list they fill must be static.
    static std::vector<unsigned> calls;
    calls.clear();
    // The fourth field is the type passed to each callback. The calls must arrive as 10 then 20,
    // in table order.
    t_varParamService services[2] = {
        {nullptr, nullptr, 1, 10, [](void *, void *, unsigned, unsigned type) { calls.push_back(type); }},
        {nullptr, nullptr, 2, 20, [](void *, void *, unsigned, unsigned type) { calls.push_back(type); }},
    };
    out[0].svc.pServiceParam = services;
    out[0].svc.nServices = 2;
    // A 48-byte IPv4 packet whose total length in bytes 2 and 3 is also 48.
    uint8_t packet[48] = {0x45, 0, 0, 48};
    unsigned lookup = 0;
    ASSERT_EQ(cVistasPlusWrite("afdx", sizeof packet, packet, &lookup), RUNVEX_NO_ERROR);
    EXPECT_EQ(frame[0], 0xEE); // the MAC header stays
    // The packet is copied at payload offset 14. Bytes 14 + 48 through 14 + 63 are cleared.
    EXPECT_EQ(frame[14], 0x45);
    EXPECT_EQ(frame[14 + 48], 0);    // rest of the payload cleared
    EXPECT_EQ(frame[14 + 64], 0xEE); // beyond the payload untouched
    EXPECT_EQ(calls, (std::vector<unsigned>{10, 20}));
}

TEST(RunvexAccessors, InitKeepsTheOutputHeaderResetClearsAll) {
    Table in, out;
    in.add("in", TYPE_FRM_A664P7, TYPE_MSG_ONE_READING, 64);
    out.add("out", TYPE_FRM_A664P7, TYPE_MSG_QUEUEING, 64);
    runvextest::install(&in, &out);
    std::memset(in.slot(0, 0), 0x11, in[0].writtenSize);
    std::memset(out.slot(0, 0), 0x22, out[0].writtenSize);
    // appError is set beforehand so the checks below show that init and reset do not touch it.
    in[0].appError = out[0].appError = RUNVEX_ERROR_NO_MSG;
    unsigned lookup = 0;
    EXPECT_EQ(cVistasPlusInit("in", &lookup), RUNVEX_NO_ERROR);
    EXPECT_EQ(cVistasPlusInit("out", &lookup), RUNVEX_NO_ERROR);
    // Init of an input clears its slot from byte 0.
    EXPECT_EQ(in.slot(0, 0)[0], 0);
    // Init of an output keeps the 14-byte header and clears bytes 14 through 82, the end of the
    // 83-byte frame (64 + 19). Byte 83 is padding up to the 84-byte written size and keeps its old
    // value.
    EXPECT_EQ(out.slot(0, 0)[13], 0x22);
    EXPECT_EQ(out.slot(0, 0)[14], 0);
    EXPECT_EQ(out.slot(0, 0)[82], 0);
    EXPECT_EQ(out.slot(0, 0)[83], 0x22); // beyond the frame, padding to the written size
    // Reset clears the output from byte 0, header included.
    EXPECT_EQ(cVistasPlusReset("out", &lookup), RUNVEX_NO_ERROR);
    EXPECT_EQ(out.slot(0, 0)[0], 0);
    EXPECT_EQ(in[0].appError, RUNVEX_ERROR_NO_MSG); // init and reset leave appError alone
    EXPECT_EQ(out[0].appError, RUNVEX_ERROR_NO_MSG);
}
