/*
 * Tests the monitoring output. getData appends one line for an entry, numbered by the global
 * nb_frame, with the entry's name, IN or OUT, and its bytes in lowercase hex, each followed by a
 * space, under RawData, ProcessData or both. logLine writes that line to a fresh temporary file
 * and reads it back. createLogFile writes a header or reports a failure, and afficherTrame dumps a
 * frame split around its payload.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runvexMonitoring.h"
#include "runvexOpt.h"
#include "runvexTest_helpers.h"

using runvextest::Table;

namespace {

// Each call uses its own temporary folder, so the returned text holds only this call's output.
std::string logLine(Table &t, unsigned typeOfData, unsigned direction, unsigned time) {
    runvextest::TempDir dir;
    std::string path = dir.file("log.txt");
    FILE *log = std::fopen(path.c_str(), "w");
    getData(log, t.data(), 0, typeOfData, direction, time);
    std::fclose(log);
    return runvextest::readFile(path);
}

} // namespace

// nb_frame is zeroed once, so the three lines are numbered 0, 1 and 2. Direction 0 prints OUT and
// 1 prints IN, and 0x0A prints as a, without padding.
TEST(RunvexMonitoring, LineFormats) {
    Table t;
    t.add("msg", TYPE_FRM_KORVAN, TYPE_MSG_SAMPLING, 4);
    const uint8_t bytes[4] = {0x0A, 0x00, 0xFF, 0x10};
    std::memcpy(t.slot(0, 0), bytes, 4);
    struct Case {
        unsigned typeOfData, direction;
        const char *text;
    } cases[] = {
        {RUNVEX_DATA_FRAMES, 0, "0\tmsg\tOUT\tRawData\ta 0 ff 10 \t\n"},
        {RUNVEX_DATA_MESSAGES, 1, "1\tmsg\tIN\tProcessData\ta 0 ff 10 \t\n"},
        {RUNVEX_DATA_BOTH, 1, "2\tmsg\tIN\tRawData\ta 0 ff 10 \tProcessData\ta 0 ff 10 \t\n"},
    };
    nb_frame = 0;
    for (const Case &c : cases)
        EXPECT_EQ(logLine(t, c.typeOfData, c.direction, 0), c.text);
}

// A 45-byte AFDX entry logs 64 raw bytes but only 50 process bytes, all zero in the fresh table.
TEST(RunvexMonitoring, AfdxFrameCountsAndTime) {
    Table t;
    t.add("afdx", TYPE_FRM_A664P7, TYPE_MSG_ONE_READING, 45); // a 64-byte frame
    nb_frame = 0;
    const std::string line = logLine(t, RUNVEX_DATA_BOTH, 1, 0);
    const size_t raw = line.find("RawData\t"), process = line.find("ProcessData\t");
    ASSERT_NE(raw, std::string::npos);
    ASSERT_NE(process, std::string::npos);
    // 8 is the length of RawData plus its tab, and the extra 1 drops the tab that ends the raw
    // bytes.
    const std::string rawBytes = line.substr(raw + 8, process - raw - 9);
    // 12 is the length of ProcessData plus its tab, and 2 more drop the closing tab and newline.
    const std::string processBytes = line.substr(process + 12, line.size() - process - 14);
    EXPECT_EQ(rawBytes, [] {
        std::string s;
        for (int i = 0; i < 64; ++i)
            s += "0 ";
        return s;
    }());
    EXPECT_EQ(processBytes, [] {
        std::string s;
        for (int i = 0; i < 50; ++i)
            s += "0 ";
        return s;
    }());

    // With time on, the line is numbered 1 because nb_frame moved on, and the timestamp splits the
    // line in two.
    const std::string timed = logLine(t, RUNVEX_DATA_FRAMES, 0, 1);
    const size_t firstBreak = timed.find('\n');
    ASSERT_NE(firstBreak, std::string::npos);
    EXPECT_EQ(timed.substr(0, 2), "1\t");
    EXPECT_EQ(timed[firstBreak + 1], '\t'); // asctime ends the first line, a tab starts the next
    EXPECT_EQ(timed.substr(firstBreak + 2, 10), "afdx\tOUT\tR");
}

// The header is two lines. A path inside a missing folder gives a null file and one message.
TEST(RunvexMonitoring, CreateLogFile) {
    runvextest::TempDir dir;
    std::string path = dir.file("trace.log");
    FILE *log = createLogFile(&path[0]);
    ASSERT_NE(log, nullptr);
    std::fclose(log);
    EXPECT_EQ(runvextest::readFile(path), "Trafic monitoring for debug\n\n");
    std::string bad = dir.file("missing/trace.log");
    testing::internal::CaptureStderr();
    EXPECT_EQ(createLogFile(&bad[0]), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Open file failed\n");
}

// write_str turns the hex text 0A1F into two bytes and returns 4. afficherTrame, given frame
// number 3, two bytes before the payload and a payload of five, prints the first two bytes, then
// bytes 2 to 6 as the payload, then the rest.
TEST(RunvexMonitoring, DebuggingHelpers) {
    char bytes[2] = {};
    char text[] = "0A1F";
    EXPECT_EQ(write_str(bytes, text, 2), 4);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x0A);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0x1F);

    uint8_t frame[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    testing::internal::CaptureStderr();
    afficherTrame(frame, 10, 3, 2, 5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nDEBUT TRAME 3"
              "\n -----------------------00 01 "
              "\nPayload <<<<<:\n -----------------------02 03 04 05 06 "
              "\n>>>>>>\n -----------------------07 "
              "\n -----------------------08 09 "
              "\nFIN TRAME\n");
}
