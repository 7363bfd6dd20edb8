/*
 * Checks the korvutil frame builders byte by byte. An inner frame is a 32-byte header followed by
 * the payload zero-padded to a multiple of 8. The header holds "KVLP" and 1, the kind, a protected
 * flag, big-endian index, count and payload length, and the tag at 16–31. A full frame puts a
 * 24-byte header in front and is at least 60 bytes. A shared case table drives both the inner and
 * full checks, and a last test lists inputs every builder refuses with -1.
 */
#include "korvan/korvutil.h"
#include "korvan/korvutilFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Read big-endian fields from the frame.
unsigned be16(const uint8_t *at) { return (at[0] << 8) | at[1]; }
uint32_t be32(const uint8_t *at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

// Gives 1, 2, 3, …, wrapping after 255, so a shifted or truncated copy shows up.
std::vector<uint8_t> countingPayload(int length) {
    std::vector<uint8_t> payload(static_cast<size_t>(length));
    std::iota(payload.begin(), payload.end(), uint8_t{1});
    return payload;
}

// Payload 21 pads to 24, so the frame is 56 bytes. Tag bytes must be zero when unprotected, and
// the padding after the payload must be zero.
void expectInnerFrame(const uint8_t *frame, int length, int kind, const std::vector<uint8_t> &payload,
                      int index, int count, bool isProtected, const uint8_t *tag) {
    const int padded = (static_cast<int>(payload.size()) + 7) / 8 * 8;
    ASSERT_EQ(length, 32 + padded);
    EXPECT_EQ(0, length % 8);
    EXPECT_EQ(std::vector<uint8_t>({'K', 'V', 'L', 'P', 1}), std::vector<uint8_t>(frame, frame + 5));
    EXPECT_EQ(kind, frame[5]);
    EXPECT_EQ(isProtected ? 1 : 0, frame[6]);
    EXPECT_EQ(0, frame[7]);
    EXPECT_EQ(unsigned(index), be16(frame + 8));
    EXPECT_EQ(unsigned(count), be16(frame + 10));
    EXPECT_EQ(payload.size(), be16(frame + 12));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(isProtected ? tag[i] : 0, frame[16 + i]) << i;
    EXPECT_EQ(payload, std::vector<uint8_t>(frame + 32, frame + 32 + payload.size()));
    for (int i = 32 + static_cast<int>(payload.size()); i < length; ++i)
        EXPECT_EQ(0, frame[i]);
}

struct BuildCase {
    int kind;
    int payloadLength;
    int index;
    int count;
    bool isProtected;
};

// The cases cover kinds 0–5, index and count at 0 and 65535, an empty payload, and 1968, the
// longest payload the inner builder takes.
const std::vector<BuildCase> kBuildCases = {
    {0, 24, 1, 3, false},  {0, 21, 3, 3, true},         {1, 96, 1, 1, false},
    {2, 32, 1, 1, false},  {3, 96, 65535, 65535, true}, {4, 128, 1, 1, false},
    {5, 128, 0, 0, false}, {0, 0, 0, 0, false},         {0, 1968, 2, 9, false},
};

// The tag bytes are all distinct, so a tag copied out of place or order fails.
const uint8_t kTag[16] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                          0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

// Protected or odd-kind cases go through rich3 and the rest through the plain builder, so both
// paths meet one layout check.
TEST(InnerBuilder, LaysOutHeaderPayloadAndPadding) {
    for (const BuildCase &c : kBuildCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " length " << c.payloadLength);
        const auto payload = countingPayload(c.payloadLength);
        uint8_t frame[KVU_FRAME_BUFFER_SIZE];
        const int length =
            c.isProtected || c.kind % 2
                ? kvu_kor_inner_get_net_rich3(frame, sizeof frame, c.kind, payload.data(), c.payloadLength,
                                              c.index, c.count, c.isProtected, kTag)
                : kvu_kor_inner_get_net_rich(frame, sizeof frame, c.kind, payload.data(), c.payloadLength,
                                             c.index, c.count);
        expectInnerFrame(frame, length, c.kind, payload, c.index, c.count, c.isProtected, kTag);
    }
}

// Payloads above 1944 are skipped because the full builder refuses 1945. An empty payload gives a
// 24 + 32 = 56-byte frame, padded to 60. The header has 0xFF at 0–5, fixed source bytes at 6–11,
// 0x0800 at 12, the two 32-bit arguments at 14 and 18, and zero at 22.
TEST(FullBuilder, WrapsInnerFrameInEthernetHeader) {
    for (const BuildCase &c : kBuildCases) {
        if (c.payloadLength > 1944)
            continue;
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " length " << c.payloadLength);
        const auto payload = countingPayload(c.payloadLength);
        uint8_t frame[KVU_FRAME_BUFFER_SIZE];
        const int length =
            kvu_kor_full_get_net_rich3(frame, sizeof frame, c.kind, payload.data(), c.payloadLength, 0x501,
                                       0x1234ABCD, 0, c.index, c.count, c.isProtected, kTag);
        const int inner = 32 + (c.payloadLength + 7) / 8 * 8;
        ASSERT_EQ(std::max(60, 24 + inner), length);
        EXPECT_EQ(std::vector<uint8_t>(6, 0xFF), std::vector<uint8_t>(frame, frame + 6));
        EXPECT_EQ(std::vector<uint8_t>({0x02, 0x4B, 0x56, 0x4C, 0x44, 0x52}),
                  std::vector<uint8_t>(frame + 6, frame + 12));
        EXPECT_EQ(0x0800u, be16(frame + 12));
        EXPECT_EQ(0x501u, be32(frame + 14));
        EXPECT_EQ(0x1234ABCDu, be32(frame + 18));
        EXPECT_EQ(0u, be16(frame + 22));
        expectInnerFrame(frame + 24, inner, c.kind, payload, c.index, c.count, c.isProtected, kTag);
    }
}

// Unprotected rich3 output must equal the plain builder's, byte for byte and in length.
TEST(FullBuilder, PlainBuilderMatchesUnprotectedRich3) {
    const auto payload = countingPayload(40);
    uint8_t plain[KVU_FRAME_BUFFER_SIZE];
    uint8_t rich3[KVU_FRAME_BUFFER_SIZE];
    const int plainLength =
        kvu_kor_full_get_net_rich(plain, sizeof plain, 0, payload.data(), 40, 0x503, 7, 0, 2, 4);
    const int rich3Length =
        kvu_kor_full_get_net_rich3(rich3, sizeof rich3, 0, payload.data(), 40, 0x503, 7, 0, 2, 4, 0, kTag);
    ASSERT_EQ(plainLength, rich3Length);
    EXPECT_EQ(std::vector<uint8_t>(plain, plain + plainLength),
              std::vector<uint8_t>(rich3, rich3 + rich3Length));
}

// Each case must fail in both plain builders. A 16-byte payload needs 48 bytes, so a 40-byte
// buffer is too small. The largest accepted payloads, 1968 inner and 1944 full, both give
// 2000-byte frames, so 1969 and 1945 are refused. A protected frame with a null tag is refused
// too.
TEST(Builders, RefuseWhatDoesNotFit) {
    uint8_t payload[2100] = {};
    uint8_t frame[KVU_FRAME_BUFFER_SIZE];
    struct Refused {
        const char *why;
        void *buffer;
        int bufferSize;
        int kind;
        const void *payload;
        int payloadLength;
        int index;
        int count;
    };
    const std::vector<Refused> cases = {
        {"null buffer", nullptr, 2000, 0, payload, 8, 1, 1},
        {"buffer too small", frame, 40, 0, payload, 16, 1, 1},
        {"payload too long", frame, 2000, 0, payload, 1969, 1, 1},
        {"kind below range", frame, 2000, -1, payload, 8, 1, 1},
        {"kind above range", frame, 2000, 6, payload, 8, 1, 1},
        {"negative length", frame, 2000, 0, payload, -8, 1, 1},
        {"null payload", frame, 2000, 0, nullptr, 8, 1, 1},
        {"index too large", frame, 2000, 0, payload, 8, 65536, 1},
        {"negative count", frame, 2000, 0, payload, 8, 1, -1},
    };
    for (const Refused &c : cases) {
        EXPECT_EQ(-1, kvu_kor_inner_get_net_rich(c.buffer, c.bufferSize, c.kind, c.payload, c.payloadLength,
                                                 c.index, c.count))
            << c.why;
        EXPECT_EQ(-1, kvu_kor_full_get_net_rich(c.buffer, c.bufferSize, c.kind, c.payload, c.payloadLength,
                                                0x501, 1, 0, c.index, c.count))
            << c.why;
    }
    EXPECT_EQ(-1, kvu_kor_full_get_net_rich(frame, 2000, 0, payload, 1945, 0x501, 1, 0, 1, 1));
    EXPECT_EQ(-1, kvu_kor_inner_get_net_rich3(frame, 2000, 0, payload, 8, 1, 1, 1, nullptr));
}

} // namespace
