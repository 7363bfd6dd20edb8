/*
 * Checks that parseInnerFrame and parseFullFrame read back the fields that the korvutil builders
 * write, and that they reject everything else as plain traffic. Inner frames come from
 * kvu_kor_inner_get_net_rich3 and full network frames from kvu_kor_full_get_net_rich. The tests
 * then damage, truncate or retype those bytes and expect an empty result.
 */
#include "CardFrames.h"

#include "korvan/korvutil.h"
#include "vcard/LoadFrame.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

using test::Bytes;

// Builds an inner frame of `kind` whose payload is `payloadLength` bytes of 0x5A, marked as
// protected block 3 of 4, with a tag starting 1, 2, 3 and zero after that. The buffer is cut to
// the length the builder returns.
Bytes builtInner(int kind, int payloadLength) {
    Bytes frame(KVU_FRAME_BUFFER_SIZE);
    const Bytes payload(static_cast<size_t>(payloadLength), 0x5A);
    const uint8_t tag[16] = {1, 2, 3};
    frame.resize(static_cast<size_t>(kvu_kor_inner_get_net_rich3(
        frame.data(), static_cast<int>(frame.size()), kind, payload.data(), payloadLength, 3, 4, 1, tag)));
    return frame;
}

TEST(LoadFrame, ReadsBackWhatTheBuildersWrote) {
    const auto inner = parseInnerFrame(builtInner(0, 21).data(), builtInner(0, 21).size());
    ASSERT_TRUE(inner);
    EXPECT_EQ(0, inner->kind);
    EXPECT_TRUE(inner->isProtected);
    EXPECT_EQ(3, inner->blockIndex);
    EXPECT_EQ(4, inner->blockCount);
    EXPECT_EQ(Bytes(21, 0x5A), inner->payload);
    EXPECT_EQ(1, inner->tag[0]);
    EXPECT_EQ(3, inner->tag[2]);

    Bytes full(KVU_FRAME_BUFFER_SIZE);
    const Bytes payload = test::stateRequest();
    full.resize(static_cast<size_t>(
        kvu_kor_full_get_net_rich(full.data(), 2000, 2, payload.data(), 32, 0x503, 77, 0, 1, 1)));
    const auto network = parseFullFrame(full.data(), full.size());
    ASSERT_TRUE(network);
    EXPECT_EQ(0x503u, network->korvanId);
    EXPECT_EQ(77u, network->sequence);
    EXPECT_EQ((MacAddress{0x02, 0x4B, 0x56, 0x4C, 0x44, 0x52}), network->source);
    EXPECT_EQ(payload, network->frame.payload);
}

TEST(LoadFrame, AnythingElseIsTraffic) {
    const Bytes good = builtInner(2, 32);
    struct Case {
        const char *what;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 31)},
        {"payload cut short", Bytes(good.begin(), good.end() - 8)},
        {"plain traffic", Bytes(64, 0x11)},
    };
    // Flipping a single byte of the magic or the version is enough for a refusal. Byte 5 is then
    // set to kind 6, a kind the parser does not accept.
    const std::vector<std::pair<const char *, size_t>> damaged = {
        {"magic", 0}, {"magic end", 3}, {"version", 4}};
    for (const auto &[what, at] : damaged) {
        Bytes bytes = good;
        bytes[at] ^= 0xFF;
        cases.push_back({what, bytes});
    }
    Bytes unknownKind = good;
    unknownKind[5] = 6;
    cases.push_back({"kind 6", unknownKind});
    for (const Case &c : cases)
        EXPECT_FALSE(parseInnerFrame(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_FALSE(parseInnerFrame(nullptr, 64));
}

TEST(LoadFrame, NetworkFramesNeedTheIpv4TypeAndAWholeInnerFrame) {
    Bytes full(KVU_FRAME_BUFFER_SIZE);
    const Bytes payload = test::stateRequest();
    full.resize(static_cast<size_t>(
        kvu_kor_full_get_net_rich(full.data(), 2000, 2, payload.data(), 32, 0x501, 1, 0, 1, 1)));
    Bytes otherType = full;
    // Bytes 12 and 13 are the Ethernet type field, and 0x86DD is the IPv6 type, so this frame is
    // refused; only the IPv4 type is read.
    otherType[12] = 0x86;
    otherType[13] = 0xDD;
    EXPECT_FALSE(parseFullFrame(otherType.data(), otherType.size()));
    EXPECT_FALSE(parseFullFrame(full.data(), 60));
    EXPECT_FALSE(parseFullFrame(full.data(), 14));
}

} // namespace
} // namespace korvan::vcard
