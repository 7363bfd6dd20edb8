/*
 * Checks the card's authentication through CardLogic::handle. An authentication request under the
 * master key opens a session and answers with a proof, blocks sealed under that session are
 * accepted only with the right tag, and a sealed reset must open under the master key. The fixture
 * keeps one BenchState that every send updates, and one sample session whose challenge and proof
 * IV the helpers and proofIsGood share. A request on a flash channel starts a protected flash load
 * instead of answering.
 */
#include "CardFrames.h"

#include "vcard/CardLogic.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

using test::Bytes;
using test::innerFrame;
using test::words;

const AesKey kMaster = test::keyOf(0x01);
const Bytes kComset4 = words({0x0007000004000000, 0x1111111111111111});

class CardAuthenticationTest : public testing::Test {
protected:
    CardOutput send(uint32_t id, const LoadFrame &frame, Path path = Path::Pci) {
        AnswerAddress address;
        address.path = path;
        return logic.handle(bench, id, frame, address);
    }

    CardOutput authenticate(const AesKey &key, Path path = Path::Pci) {
        return send(0x501, innerFrame(4, test::authenticationRequest(key, session)), path);
    }

    // The loader's check: the proof opens under the master key and the proof IV and
    // starts with the challenge.
    bool proofIsGood(const Bytes &answer) {
        uint8_t plain[32];
        // Bytes 64 to 95 of the answer are the sealed proof and bytes 96 to 111 its tag, so the
        // answer must hold at least 112 bytes.
        if (!gcmDecrypt(kMaster, session.proofIv.data(), &answer[64], 32, plain, &answer[96]))
            return false;
        return std::equal(session.challenge.begin(), session.challenge.end(), plain);
    }

    BenchState bench;
    CardLogic logic{kMaster};
    test::Session session = test::sampleSession();
};

// A zero key, a zero IV and sixteen zero bytes give a fixed ciphertext and tag; flipping one tag
// bit must make decryption fail.
TEST(GcmCipher, MatchesTheStandardTestVector) {
    const AesKey zeroKey{};
    const uint8_t iv[12] = {};
    const uint8_t plain[16] = {};
    uint8_t sealed[16];
    uint8_t tag[16];
    ASSERT_TRUE(gcmEncrypt(zeroKey, iv, plain, 16, sealed, tag));
    EXPECT_EQ(words({0xcea7403d4d606b6e, 0x074ec5d3baf39d18}), Bytes(sealed, sealed + 16));
    EXPECT_EQ(words({0xd0d1c8a799996bf0, 0x265b98b5d48ab919}), Bytes(tag, tag + 16));
    uint8_t opened[16];
    EXPECT_TRUE(gcmDecrypt(zeroKey, iv, sealed, 16, opened, tag));
    tag[0] ^= 1;
    EXPECT_FALSE(gcmDecrypt(zeroKey, iv, sealed, 16, opened, tag));
}

TEST_F(CardAuthenticationTest, GoodRequestOpensASessionAndProvesTheKey) {
    const CardOutput output = authenticate(kMaster);
    ASSERT_EQ(1u, output.answers.size());
    const Bytes &answer = output.answers[0];
    // Bytes 56 to 63 carry the answer marker: on PCI it ends in 0xDD, while on Ethernet all eight
    // bytes are 0xAD.
    EXPECT_EQ(Bytes({0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xAD, 0xDD}),
              Bytes(answer.begin() + 56, answer.begin() + 64));
    EXPECT_TRUE(proofIsGood(answer));
    EXPECT_TRUE(bench.cards.at(0x501).authenticated);
}

TEST_F(CardAuthenticationTest, EthernetAnswerMarkerIsAllAd) {
    const CardOutput output = authenticate(kMaster, Path::Ethernet);
    ASSERT_EQ(1u, output.answers.size());
    EXPECT_EQ(Bytes(8, 0xAD), Bytes(output.answers[0].begin() + 56, output.answers[0].begin() + 64));
    EXPECT_TRUE(proofIsGood(output.answers[0]));
}

TEST_F(CardAuthenticationTest, RequestUnderAnotherKeyGetsAZeroProof) {
    const CardOutput output = authenticate(test::keyOf(0x99));
    ASSERT_EQ(1u, output.answers.size());
    // Under a wrong key the 32-byte proof and its 16-byte tag, bytes 64 to 111, are all zero, and
    // the card stays unauthenticated.
    EXPECT_EQ(Bytes(48, 0), Bytes(output.answers[0].begin() + 64, output.answers[0].begin() + 112));
    EXPECT_FALSE(proofIsGood(output.answers[0]));
    EXPECT_FALSE(bench.cards.at(0x501).authenticated);
}

TEST_F(CardAuthenticationTest, ProtectedBlocksOpenOnlyUnderTheSession) {
    authenticate(kMaster);
    Bytes sealed = kComset4;
    const auto tag = test::protectBlock(session, sealed);
    auto badTag = tag;
    badTag[15] ^= 0x80;
    // The same sealed comset-4 block is sent first with one tag bit flipped, then with the right
    // tag. Only the second counts, and the card holds it in clear as vector bit 4.
    send(0x501, innerFrame(0, sealed, 1, 2, true, badTag));
    EXPECT_EQ(0u, bench.cards.at(0x501).blocks) << "a block with a wrong tag is refused";
    send(0x501, innerFrame(0, sealed, 1, 2, true, tag));
    EXPECT_EQ(1u, bench.cards.at(0x501).blocks);
    EXPECT_EQ(uint64_t{1} << 4, bench.cards.at(0x501).vector) << "the block is read in clear";
}

TEST_F(CardAuthenticationTest, SealedResetMustOpenUnderTheMasterKey) {
    struct Case {
        const char *what;
        Bytes payload;
        bool accepted;
    };
    // A reset payload of 96 zero bytes needs no seal, but any other payload must open under the
    // master key. A key mismatch, one flipped byte or a short non-zero payload leaves both loaded
    // blocks and lastReset at 0.
    Bytes tampered = test::protectedResetPayload(kMaster, session);
    tampered[40] ^= 1;
    const std::vector<Case> cases = {
        {"zero payload", Bytes(96, 0), true},
        {"sealed payload", test::protectedResetPayload(kMaster, session), true},
        {"sealed under another key", test::protectedResetPayload(test::keyOf(0x99), session), false},
        {"tampered", tampered, false},
        {"short non-zero", Bytes(40, 1), false},
    };
    for (const Case &c : cases) {
        bench = BenchState{};
        bench.cards[0x501].blocks = 2;
        send(0x501, innerFrame(1, c.payload));
        EXPECT_EQ(c.accepted ? 0u : 2u, bench.cards.at(0x501).blocks) << c.what;
        EXPECT_EQ(c.accepted ? 1 : 0, bench.cards.at(0x501).lastReset) << c.what;
    }
}

TEST_F(CardAuthenticationTest, RequestOnTheFlashChannelStartsAProtectedFlashLoad) {
    // Channel 0x502 belongs to card 0x501. The request there sets the flash stamp to 1 without an
    // answer, and a block sealed under the session then raises it to 2 with no flash error.
    const CardOutput output = send(0x502, innerFrame(4, test::authenticationRequest(kMaster, session), 0, 0));
    EXPECT_TRUE(output.answers.empty());
    EXPECT_EQ(1, bench.cards.at(0x501).flashStamp);
    Bytes sealed = kComset4;
    const auto tag = test::protectBlock(session, sealed);
    send(0x502, innerFrame(0, sealed, 1, 1, true, tag));
    EXPECT_EQ(2, bench.cards.at(0x501).flashStamp);
    EXPECT_EQ(0, bench.cards.at(0x501).flashErrors);
}

TEST_F(CardAuthenticationTest, ResetEndsTheSession) {
    authenticate(kMaster);
    send(0x501, innerFrame(1, Bytes(96, 0)));
    // A reset of kind 1 also clears the authentication the session gave.
    EXPECT_FALSE(bench.cards.at(0x501).authenticated);
}

} // namespace
} // namespace korvan::vcard
