#include "wire/CardPaths.h"
#include "wire/WireProtocol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace korvan::wire {
namespace {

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
    EXPECT_TRUE(buffer.empty());
}

TEST(WireProtocol, OversizedRequestIsRefused) {
    std::vector<uint8_t> buffer = encoded(1, {}, kMaxData + 1);
    Request request;
    bool complete = true;
    EXPECT_FALSE(takeRequest(buffer, request, complete));
    EXPECT_FALSE(complete);
}

TEST(CardPaths, FollowTheCardFolderVariable) {
    unsetenv("KORVAN_VCARD_DIR");
    EXPECT_EQ("/tmp/korvan-vcard/korvan0.sock", cardSocketPath(0));
    setenv("KORVAN_VCARD_DIR", "", 1);
    EXPECT_EQ("/tmp/korvan-vcard/korvan3.state.json", cardStatePath(3));
    setenv("KORVAN_VCARD_DIR", "/run/cards", 1);
    EXPECT_EQ("/run/cards/korvan12.sock", cardSocketPath(12));
    EXPECT_EQ("/run/cards", cardDirectory());
}

} // namespace
} // namespace korvan::wire
