/*
 * Drives the korvan driver calls against a virtual card process, checking that opening needs a
 * running card and reaches it by device name or index, and that frames written on one handle are
 * read on another per channel, in order, after their writer closes. It also checks that a reset
 * drops queued frames, that concurrent clients keep each channel's order, and the error codes for
 * bad arguments. The helpers fix transfer kind 8 and turn a failed read into "<err N>", so one
 * string comparison covers data and errors. The last test checks how device names map to card
 * indexes.
 */
#include "VcardProcess_helpers.h"

#include "driver/CardConnection.h"

#include "korvan/korvan.h"
#include "korvan/korvanVirtual.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvan::test {
namespace {

// Uses EXPECT rather than ASSERT so a failed open still returns, with fd left at -1. Starting err
// at 99 catches a call that succeeds without writing it.
korvanFd openCard(const char *device = "/dev/korvan0") {
    korvanFd fd = -1;
    korvanU32 err = 99;
    EXPECT_EQ(0, korvanOpen(device, 0, &fd, &err));
    EXPECT_EQ(0u, err);
    return fd;
}

// Transfer kind 8 is the only kind the card accepts (see RefusesBadArguments). Returns the byte
// count written, or -1.
int writeText(korvanFd fd, korvanU32 id, const std::string &text) {
    korvanU32 err = 0;
    return korvanWrite(fd, id, 8, text.data(), static_cast<korvanU32>(text.size()), 0, &err);
}

// Reads at most size bytes into a buffer one byte larger. A failure becomes "<err N>"; an empty
// channel gives "<err 32>". With size 3 on a queued "second" it returns "sec".
std::string readText(korvanFd fd, korvanU32 id, korvanU32 size = 256) {
    std::vector<char> buffer(size + 1);
    korvanU32 err = 0;
    const int got = korvanRead(fd, id, 8, buffer.data(), size, 0, &err);
    return got < 0 ? "<err " + std::to_string(err) + ">"
                   : std::string(buffer.data(), static_cast<size_t>(got));
}

// No VcardProcess runs here, so every name fails with a nonzero error, whether or not it has a
// card's form. Index 0 reports KORVAN_ERR_NO_DEVICE specifically.
TEST(DriverOpen, FailsWithoutARunningCard) {
    CardFolder folder;
    for (const char *device : {"/dev/korvan0", "/dev/korvan7", "/dev/ttyS0", "/dev/korvan", "korvanX"}) {
        korvanFd fd = -1;
        korvanU32 err = 0;
        EXPECT_EQ(-1, korvanOpen(device, 0, &fd, &err)) << device;
        EXPECT_NE(0u, err) << device;
    }
    korvanFd fd = -1;
    korvanU32 err = 0;
    EXPECT_EQ(-1, korvanOpenIndex(0, 0, &fd, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_NO_DEVICE), err);
}

// A card started with --index 2 answers both as /dev/korvan2 and as index 2, and its status reads
// 1. Both handles reach the same queue, so a frame written by name is read by index. A second
// close of the same handle fails with KORVAN_ERR_BAD_HANDLE.
TEST(DriverOpen, ReachesTheCardOfItsIndex) {
    CardFolder folder;
    VcardProcess card({"--index", "2"});
    ASSERT_TRUE(card.ready());
    korvanFd byName = openCard("/dev/korvan2");
    korvanFd byIndex = -1;
    korvanU32 err = 0;
    ASSERT_EQ(0, korvanOpenIndex(2, 0, &byIndex, &err));
    korvanU32 status = 0;
    EXPECT_EQ(0, korvanGetStatus(byIndex, &status, &err));
    EXPECT_EQ(1u, status);
    EXPECT_EQ(5, writeText(byName, 0x1001, "hello"));
    EXPECT_EQ("hello", readText(byIndex, 0x1001));
    EXPECT_EQ(0, korvanClose(byName, &err));
    EXPECT_EQ(0, korvanClose(byIndex, &err));
    EXPECT_EQ(-1, korvanClose(byIndex, &err)) << "a closed handle is gone";
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_BAD_HANDLE), err);
}

// Members are built in declaration order, so the folder exists before the card starts and outlives
// it on teardown.
class DriverTraffic : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(card.ready()); }
    CardFolder folder;
    VcardProcess card;
};

// Frames stay queued after the writer closes and are read per channel in write order. The 3-byte
// read of "second" consumes the whole frame: the next read finds the channel empty (error 32), not
// the remaining "ond".
TEST_F(DriverTraffic, FramesCrossHandlesInOrderAndOutliveTheirWriter) {
    korvanFd writer = openCard();
    korvanFd reader = openCard();
    EXPECT_EQ(5, writeText(writer, 0x1001, "first"));
    EXPECT_EQ(6, writeText(writer, 0x1001, "second"));
    EXPECT_EQ(5, writeText(writer, 0x1002, "other"));
    korvanU32 err = 0;
    korvanClose(writer, &err);
    EXPECT_EQ("first", readText(reader, 0x1001));
    EXPECT_EQ("other", readText(reader, 0x1002));
    EXPECT_EQ("sec", readText(reader, 0x1001, 3)) << "a short read takes what fits";
    EXPECT_EQ("<err 32>", readText(reader, 0x1001));
    korvanClose(reader, &err);
}

// Channel 0x1234 was never written, so the read fails with error 32 rather than returning 0 bytes.
TEST_F(DriverTraffic, EmptyChannelGivesError32) {
    korvanFd fd = openCard();
    char buffer[16];
    korvanU32 err = 0;
    EXPECT_EQ(-1, korvanRead(fd, 0x1234, 8, buffer, sizeof buffer, 0, &err));
    EXPECT_EQ(32u, err);
    korvanClose(fd, &err);
}

// A reset empties the channel, so the frame "stale" is no longer readable.
TEST_F(DriverTraffic, CardResetDropsQueuedTraffic) {
    korvanFd fd = openCard();
    writeText(fd, 0x1001, "stale");
    korvanU32 err = 0;
    EXPECT_EQ(0, korvanReset(fd, &err));
    EXPECT_EQ("<err 32>", readText(fd, 0x1001));
    korvanClose(fd, &err);
}

// Six threads each write 50 frames on their own channel, 0x2000 + c; c is captured by value so
// each thread keeps its own. After all joins, one handle reads every channel and must see "c:0" to
// "c:49" in order.
TEST_F(DriverTraffic, ManyClientsAtOnce) {
    constexpr int kClients = 6;
    constexpr int kFrames = 50;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([c] {
            korvanFd fd = openCard();
            for (int i = 0; i < kFrames; ++i)
                writeText(fd, static_cast<korvanU32>(0x2000 + c),
                          std::to_string(c) + ":" + std::to_string(i));
            korvanU32 err = 0;
            korvanClose(fd, &err);
        });
    }
    for (std::thread &client : clients)
        client.join();
    korvanFd fd = openCard();
    for (int c = 0; c < kClients; ++c)
        for (int i = 0; i < kFrames; ++i)
            EXPECT_EQ(std::to_string(c) + ":" + std::to_string(i),
                      readText(fd, static_cast<korvanU32>(0x2000 + c)));
    korvanU32 err = 0;
    korvanClose(fd, &err);
}

// A null buffer with length 4 gives KORVAN_ERR_BAD_ARGUMENT; kind 3 and a null status pointer are
// refused; a handle that was never opened (fd + 100) gives KORVAN_ERR_BAD_HANDLE.
TEST_F(DriverTraffic, RefusesBadArguments) {
    korvanFd fd = openCard();
    korvanU32 err = 0;
    EXPECT_EQ(-1, korvanWrite(fd, 0x1001, 8, nullptr, 4, 0, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_BAD_ARGUMENT), err);
    EXPECT_EQ(-1, korvanWrite(fd, 0x1001, 3, "abcd", 4, 0, &err)) << "only transfer kind 8 exists";
    EXPECT_EQ(-1, korvanGetStatus(fd, nullptr, &err));
    EXPECT_EQ(-1, korvanWrite(fd + 100, 0x1001, 8, "abcd", 4, 0, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_BAD_HANDLE), err);
    korvanClose(fd, &err);
}

// Both declarations succeed with nonzero sizes, and each is refused when its last argument is 0.
TEST(DriverVirtualRoutes, DeclarationsAreAccepted) {
    EXPECT_EQ(0, korvanVirtualAddQueue(0x1001, 64, 8));
    EXPECT_EQ(0, korvanVirtualAddSample(0x1002, 64));
    EXPECT_EQ(-1, korvanVirtualAddQueue(0x1001, 64, 0));
    EXPECT_EQ(-1, korvanVirtualAddSample(0x1002, 0));
}

} // namespace
} // namespace korvan::test

namespace korvan::test {
namespace {

// "korvan" followed only by decimal digits gives that number, with or without "/dev/"
// ("/dev/korvan12" gives 12). No digits, a non-digit, a minus sign, another name or null gives no
// index.
TEST(DriverDevice, NamesEndingInKorvanAndANumberPickTheCard) {
    struct Case {
        const char *device;
        std::optional<int> index;
    };
    const std::vector<Case> cases = {
        {"/dev/korvan0", 0},
        {"/dev/korvan12", 12},
        {"korvan3", 3},
        {"/dev/korvan", std::nullopt},
        {"/dev/korvanX", std::nullopt},
        {"/dev/ttyS0", std::nullopt},
        {"/dev/korvan-1", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.index, driver::cardIndexFromDevice(c.device)) << (c.device ? c.device : "null");
}

} // namespace
} // namespace korvan::test
