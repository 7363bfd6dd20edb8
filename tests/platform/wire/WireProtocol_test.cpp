/*
 * Tests the framing of requests and responses on a byte stream, and the paths of card files.
 * takeRequest pulls whole requests off the front of a growing buffer and refuses oversized ones
 * from their header alone. receiveResponse is limited by a deadline, and it reports whether it
 * timed out and whether any byte arrived. The path helpers build socket and state paths under a
 * folder taken from KORVAN_VCARD_DIR.
 */
#include "wire/CardPaths.h"
#include "wire/WireProtocol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace korvan::wire {
namespace {

// The claimed length is set apart from the data, so a header can announce more data than follows,
// as the oversize test does. Sequence 9 and args[0] 0x1001 are fixed values for the checks below.
std::vector<uint8_t> encoded(uint32_t op, const std::vector<uint8_t> &data, uint32_t claimedLength) {
    RequestHeader header;
    header.dataLength = claimedLength;
    header.sequence = 9;
    header.op = op;
    header.args[0] = 0x1001;
    std::vector<uint8_t> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

TEST(WireProtocol, RequestsComeOffTheBufferWholeAndInOrder) {
    std::vector<uint8_t> stream = encoded(1, {1, 2, 3}, 3);
    const std::vector<uint8_t> second = encoded(2, {}, 0);
    stream.insert(stream.end(), second.begin(), second.end());

    // Fed one byte at a time, nothing comes out before a request is complete.
    std::vector<uint8_t> buffer;
    std::vector<Request> taken;
    for (uint8_t byte : stream) {
        buffer.push_back(byte);
        Request request;
        bool complete = false;
        // takeRequest returns true while a request is still incomplete, with complete false; only
        // a refusal returns false.
        ASSERT_TRUE(takeRequest(buffer, request, complete));
        if (complete)
            taken.push_back(request);
    }
    ASSERT_EQ(2u, taken.size());
    EXPECT_EQ(1u, taken[0].header.op);
    EXPECT_EQ(9u, taken[0].header.sequence);
    EXPECT_EQ(0x1001u, taken[0].header.args[0]);
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), taken[0].data);
    EXPECT_EQ(2u, taken[1].header.op);
    // Each complete request is removed from the buffer's front, so nothing is left after the
    // second one.
    EXPECT_TRUE(buffer.empty());
}

TEST(WireProtocol, OversizedRequestIsRefused) {
    // kMaxData + 1 is claimed with no data following, so the refusal comes from the header alone.
    std::vector<uint8_t> buffer = encoded(1, {}, kMaxData + 1);
    Request request;
    bool complete = true;
    EXPECT_FALSE(takeRequest(buffer, request, complete));
    // complete is reset to false on refusal, even though it came in as true.
    EXPECT_FALSE(complete);
}

// A peer that stays silent ends a limited receive at its deadline; a message cut by it is
// told apart, since the stream is then out of step.
TEST(WireProtocol, LimitedReceiveEndsAtItsDeadline) {
    int ends[2];
    ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends));
    Response response;
    response.header.sequence = 4;
    response.data = {7, 8};
    std::vector<uint8_t> bytes(sizeof response.header);
    ResponseHeader header = response.header;
    header.dataLength = 2;
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), response.data.begin(), response.data.end());

    // started is true once any byte of the response arrived; timedOut is true when the deadline
    // ended the receive.
    struct Case {
        const char *what;
        size_t sent; // bytes of the response the peer sends
        bool received, timedOut, started;
    };
    // A cut header or a header without its data counts as started, which tells it apart from
    // silence: the stream is then out of step.
    const Case cases[] = {
        {"nothing sent", 0, false, true, false},
        {"half a header", sizeof header / 2, false, true, true},
        {"a header without its data", sizeof header, false, true, true},
        {"the whole response", bytes.size(), true, false, true},
    };
    for (const Case &c : cases) {
        // With 0 bytes, sendAll sends nothing and the peer stays silent.
        ASSERT_TRUE(sendAll(ends[1], bytes.data(), c.sent)) << c.what;
        ReceiveLimit limit;
        // Each case has 100 ms from now on the monotonic clock.
        limit.deadlineMs = monotonicMs() + 100;
        Response got;
        EXPECT_EQ(c.received, receiveResponse(ends[0], got, nullptr, &limit)) << c.what;
        EXPECT_EQ(c.timedOut, limit.timedOut) << c.what;
        EXPECT_EQ(c.started, limit.started) << c.what;
        if (c.received) {
            EXPECT_EQ(4u, got.header.sequence);
            EXPECT_EQ(response.data, got.data);
        }
        // What a cut message left behind is drained before the next case.
        uint8_t rest[256];
        // MSG_DONTWAIT makes recv return at once when nothing is left, ending the drain.
        while (::recv(ends[0], rest, sizeof rest, MSG_DONTWAIT) > 0) {
        }
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(CardPaths, FollowTheCardFolderVariable) {
    // Unset, the folder is /tmp/korvan-vcard.
    unsetenv("KORVAN_VCARD_DIR");
    EXPECT_EQ("/tmp/korvan-vcard/korvan0.sock", cardSocketPath(0));
    // An empty value is treated like an unset one.
    setenv("KORVAN_VCARD_DIR", "", 1);
    EXPECT_EQ("/tmp/korvan-vcard/korvan3.state.json", cardStatePath(3));
    // A set value is used as given, with korvan<N> plus .sock or .state.json appended.
    setenv("KORVAN_VCARD_DIR", "/run/cards", 1);
    EXPECT_EQ("/run/cards/korvan12.sock", cardSocketPath(12));
    EXPECT_EQ("/run/cards", cardDirectory());
}

} // namespace
} // namespace korvan::wire
