/*
 * Plays the loader through the driver API. Frames built with kvu_kor_inner_get_net_rich3 are
 * written to card ids such as 0x501, and answers come back on KORVAN_ANSWER_CHANNEL. The
 * DriverLoadProtocol fixture starts the card, opens a handle and offers send, answer and state.
 * Each test checks the answer bytes and the card's korvan0.state.json across block loading,
 * resets, non-load traffic, authentication with the default or a file key, and a flash load.
 */
#include "CardFrames.h"
#include "VcardProcess_helpers.h"

#include "korvan/korvan.h"
#include "korvan/korvanDefaultKey.h"
#include "korvan/korvutil.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvan::test {
namespace {

using vcard::test::Bytes;
using vcard::test::words;

const Bytes kBaseStation = words({0x0001000000000501, 0x0006000000010100});
const Bytes kComset4 = words({0x0007000004000000, 0x1111111111111111});
const Bytes kComset5 = words({0x0007000005000000, 0x2222222222222222});

vcard::AesKey defaultKey() {
    vcard::AesKey key{};
    std::copy(std::begin(KORVAN_DEFAULT_MASTER_KEY), std::end(KORVAN_DEFAULT_MASTER_KEY), key.begin());
    return key;
}

class DriverLoadProtocol : public testing::Test {
protected:
    // Must run before send or answer: it starts the card with the given arguments and sets fd.
    void start(const std::vector<std::string> &arguments = {}) {
        card = std::make_unique<VcardProcess>(arguments);
        ASSERT_TRUE(card->ready());
        korvanU32 err = 0;
        ASSERT_EQ(0, korvanOpen("/dev/korvan0", 0, &fd, &err));
    }

    void TearDown() override {
        korvanU32 err = 0;
        if (fd >= 0)
            korvanClose(fd, &err);
    }

    // Writes an inner frame as the loader does over PCI.
    void send(korvanU32 id, int kind, const Bytes &payload, int index = 1, int count = 1,
              bool isProtected = false, const std::array<uint8_t, 16> &tag = {}) {
        uint8_t frame[KVU_FRAME_BUFFER_SIZE];
        // The frame is written as kind 8 to channel id, and korvanWrite must accept its whole
        // length.
        const int length = kvu_kor_inner_get_net_rich3(frame, sizeof frame, kind, payload.data(),
                                                       static_cast<int>(payload.size()), index, count,
                                                       isProtected, tag.data());
        ASSERT_EQ(0, length % 8);
        korvanU32 err = 0;
        ASSERT_EQ(length, korvanWrite(fd, id, 8, frame, static_cast<korvanU32>(length), 0, &err));
    }

    // Reads one answer from the answer channel, waiting for its event when needed.
    Bytes answer() {
        korvanEventsList list = nullptr;
        korvanU32 err = 0;
        // Each call makes a fresh list of capacity 10000 that watches only the answer channel, and
        // deletes it before returning.
        korvanCreateEventsList(fd, 10000, &list, &err);
        korvanAddEventInList(fd, list, KORVAN_ANSWER_CHANNEL, 1, &err);
        Bytes bytes(128);
        // Reads once without waiting. Only if nothing is there does it wait up to 5 s for the
        // channel's event and read again.
        int got = korvanRead(fd, KORVAN_ANSWER_CHANNEL, 8, bytes.data(), 128, 0, &err);
        if (got < 0 && korvanWaitEvents(fd, list, 5000, nullptr, nullptr, nullptr, &err) == 0)
            got = korvanRead(fd, KORVAN_ANSWER_CHANNEL, 8, bytes.data(), 128, 0, &err);
        korvanDeleteEventsList(fd, list, &err);
        // A failed read leaves an empty result, so the tests' comparisons fail instead of using
        // stale bytes.
        bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
        return bytes;
    }

    std::string state() { return folder.read("korvan0.state.json"); }

    CardFolder folder;
    std::unique_ptr<VcardProcess> card;
    korvanFd fd = -1;
};

TEST_F(DriverLoadProtocol, BlocksThenMemoryReadGiveTheExpectedStateAndStateFile) {
    start();
    // Before any frame the card has no entries.
    EXPECT_EQ("{\"cards\": {}}\n", state());
    // Blocks 1, 2 and 3 of a count of 3, followed by a kind-2 state request.
    send(0x501, 0, kBaseStation, 1, 3);
    send(0x501, 0, kComset4, 2, 3);
    send(0x501, 0, kComset5, 3, 3);
    send(0x501, 2, vcard::test::stateRequest());
    vcard::test::ExpectedState expected;
    expected.vector = 0x31;
    expected.equipment = 1;
    expected.counter = 3;
    expected.card = 1;
    EXPECT_EQ(vcard::test::expectedStateAnswer(0x501, expected), answer());
    // The answer's vector 0x31 is the 49 written in the state file.
    EXPECT_EQ("{\"cards\": {\"0x501\": {\"blocks\": 3, \"counter\": 3, \"vector\": 49, "
              "\"equipment\": 1, \"card\": 1, \"flashStamp\": 0, \"lastReset\": 0, "
              "\"authenticated\": false}}}\n",
              state());
    Bytes extra(128);
    korvanU32 err = 0;
    EXPECT_EQ(-1, korvanRead(fd, KORVAN_ANSWER_CHANNEL, 8, extra.data(), 128, 0, &err))
        << "one request, one answer";
}

TEST_F(DriverLoadProtocol, ResetsShowInTheStateFile) {
    start();
    send(0x503, 0, kComset4);
    send(0x501, 0, kBaseStation);
    // Reset frames of kind 3 on 0x503 and kind 1 on 0x501 zero blocks, counter and vector, and
    // lastReset records the kind. 0x501 keeps equipment and card at 1.
    send(0x503, 3, Bytes(96, 0));
    send(0x501, 1, Bytes(96, 0));
    EXPECT_EQ("{\"cards\": {\"0x501\": {\"blocks\": 0, \"counter\": 0, \"vector\": 0, "
              "\"equipment\": 1, \"card\": 1, \"flashStamp\": 0, \"lastReset\": 1, "
              "\"authenticated\": false}, \"0x503\": {\"blocks\": 0, \"counter\": 0, "
              "\"vector\": 0, \"equipment\": 0, \"card\": 0, \"flashStamp\": 0, "
              "\"lastReset\": 3, \"authenticated\": false}}}\n",
              state());
}

TEST_F(DriverLoadProtocol, TrafficThatIsNotALoadFrameStaysOnItsChannel) {
    start();
    const Bytes frame = words({0x4B564C5000000000, 0}); // the magic without the version
    korvanU32 err = 0;
    ASSERT_EQ(16, korvanWrite(fd, 0x501, 8, frame.data(), 16, 0, &err));
    Bytes read(16);
    // The frame comes back unchanged on its own channel, and the state file stays empty.
    EXPECT_EQ(16, korvanRead(fd, 0x501, 8, read.data(), 16, 0, &err));
    EXPECT_EQ(frame, read);
    EXPECT_EQ("{\"cards\": {}}\n", state());
}

TEST_F(DriverLoadProtocol, AuthenticationRoundTripWithTheDefaultKey) {
    start();
    const vcard::test::Session session = vcard::test::sampleSession();
    send(0x501, 4, vcard::test::authenticationRequest(defaultKey(), session));
    const Bytes reply = answer();
    ASSERT_EQ(128u, reply.size());
    // Bytes 56 to 63 carry seven 0xAD and one 0xDD. Bytes 64 to 95 hold the challenge sealed under
    // the default key and the session's proof IV, with the tag starting at byte 96.
    EXPECT_EQ(Bytes({0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xDD}),
              Bytes(reply.begin() + 56, reply.begin() + 64));
    uint8_t plain[32];
    ASSERT_TRUE(vcard::gcmDecrypt(defaultKey(), session.proofIv.data(), &reply[64], 32, plain, &reply[96]));
    EXPECT_TRUE(std::equal(session.challenge.begin(), session.challenge.end(), plain));

    Bytes sealed = kComset4;
    // protectBlock seals the block in place and returns its tag, which send passes with
    // isProtected set. The card counts it as block 1 and marks the card authenticated.
    const auto tag = vcard::test::protectBlock(session, sealed);
    send(0x501, 0, sealed, 1, 1, true, tag);
    EXPECT_NE(std::string::npos, state().find("\"blocks\": 1, \"counter\": 1, \"vector\": 16"));
    EXPECT_NE(std::string::npos, state().find("\"authenticated\": true"));
}

TEST_F(DriverLoadProtocol, KeyFileReplacesTheDefaultKey) {
    const std::string keyPath = folder.path() + "/master.key";
    std::ofstream(keyPath) << "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f\n";
    start({"--key-file", keyPath});
    const vcard::test::Session session = vcard::test::sampleSession();
    send(0x501, 4, vcard::test::authenticationRequest(defaultKey(), session));
    const Bytes refused = answer();
    ASSERT_EQ(128u, refused.size());
    // With the file's key in force, the default-key request gets a refusal whose bytes 64 to 111
    // are all zero, and the card stays unauthenticated.
    EXPECT_EQ(Bytes(48, 0), Bytes(refused.begin() + 64, refused.begin() + 112));
    EXPECT_NE(std::string::npos, state().find("\"authenticated\": false"));
    send(0x501, 4, vcard::test::authenticationRequest(vcard::test::keyOf(0), session));
    // Read only to take the reply off the channel; keyOf(0) is the key the state file then shows
    // as accepted.
    answer();
    EXPECT_NE(std::string::npos, state().find("\"authenticated\": true"));
}

TEST_F(DriverLoadProtocol, FlashLoadMovesTheStampTheLoaderPolls) {
    start();
    Bytes format(128, 0);
    // A 128-byte kind-5 frame of zeros with bytes 112 and 113 set to 0xAA, sent on 0x502 with
    // index and count 0.
    format[112] = format[113] = 0xAA;
    send(0x502, 5, format, 0, 0);
    send(0x502, 0, kBaseStation, 1, 2);
    send(0x502, 0, kComset4, 2, 2);
    send(0x501, 2, vcard::test::flashRequest());
    const Bytes reply = answer();
    ASSERT_EQ(128u, reply.size());
    // The flash request's answer carries 0 and 3 in bytes 84 and 85, matching the flashStamp of 3
    // in the state file.
    EXPECT_EQ(0, reply[64 + 20]);
    EXPECT_EQ(3, reply[64 + 21]);
    EXPECT_NE(std::string::npos, state().find("\"flashStamp\": 3"));
}

} // namespace
} // namespace korvan::test
