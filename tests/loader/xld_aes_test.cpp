/*
 * Tests the loader's AES-256-GCM layer. The raw encrypt and decrypt calls are checked against
 * reference vectors and a tampered tag. xld_aes_init is shown to build one record per run of equal
 * block ids, each record carrying its authentication request and reset payload. xld_data_encrypt
 * is shown to seal each block with its record's session key, and the card proof check, key file
 * reading and the master key set through xld_aes_set_master_key are covered too. Every test that
 * calls xld_aes_init releases the list with xld_aes_free, and the test that changes the master key
 * puts the default back, because records read it when they are built.
 */
#include "xld_aes.h"
#include "xld_data.h"
#include "xld_error.h"

#include <korvanDefaultKey.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Takes two hex digits per byte, so a trailing odd digit is dropped and an empty string gives an
// empty vector, which the empty-plaintext vector relies on; std::stoul throws on a pair that is
// not hexadecimal.
std::vector<uint8_t> fromHex(const std::string &hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Every block holds the same 16 bytes of 0x5A, so any change made by encryption shows, and blocks
// of one id can be compared after sealing.
xld_data blocksWithIds(const std::vector<uint32_t> &ids) {
    xld_data list;
    for (uint32_t id : ids) {
        xld_block block;
        block.id = id;
        block.data.assign(16, 0x5A);
        list.blocks.push_back(block);
    }
    return list;
}

// The proof a card holding the master key makes for a record.
std::vector<uint8_t> cardProof(const xld_aes &record, const uint8_t *challenge) {
    // The clear text is 32 bytes: the challenge, then 16 zero bytes; the 48-byte proof holds the
    // 32 cipher bytes followed by the 16-byte tag at offset 32, made with the default master key
    // and the record's ivProof.
    uint8_t clear[32] = {};
    std::memcpy(clear, challenge, 16);
    std::vector<uint8_t> proof(48);
    EXPECT_EQ(xld_aes_encrypt(clear, 32, KORVAN_DEFAULT_MASTER_KEY, record.ivProof, proof.data(),
                              proof.data() + 32),
              32);
    return proof;
}

TEST(Aes, KnownGcmVectors) {
    struct Case {
        std::string key, iv, plain, cipher, tag;
    };
    const std::vector<Case> cases = {
        // AES-256-GCM reference cases with a zero key and IV.
        {std::string(64, '0'), std::string(24, '0'), "", "", "530f8afbc74536b9a963b4f1c4cb738b"},
        {std::string(64, '0'), std::string(24, '0'), std::string(32, '0'), "cea7403d4d606b6e074ec5d3baf39d18",
         "d0d1c8a799996bf0265b98b5d48ab919"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> key = fromHex(c.key), iv = fromHex(c.iv), plain = fromHex(c.plain);
        // out and back get one spare byte so their data() is usable even for the empty plaintext;
        // out is cut back to the plaintext size before comparing.
        std::vector<uint8_t> out(plain.size() + 1), tag(16), back(plain.size() + 1);
        ASSERT_EQ(xld_aes_encrypt(plain.data(), static_cast<int>(plain.size()), key.data(), iv.data(),
                                  out.data(), tag.data()),
                  static_cast<int>(plain.size()));
        out.resize(plain.size());
        EXPECT_EQ(out, fromHex(c.cipher));
        EXPECT_EQ(tag, fromHex(c.tag));
        EXPECT_EQ(xld_aes_decrypt(out.data(), static_cast<int>(out.size()), key.data(), iv.data(),
                                  back.data(), tag.data()),
                  static_cast<int>(plain.size()));
        // Flipping a single tag bit must make decryption report -1 instead of a length.
        tag[0] ^= 1;
        EXPECT_EQ(xld_aes_decrypt(out.data(), static_cast<int>(out.size()), key.data(), iv.data(),
                                  back.data(), tag.data()),
                  -1);
    }
}

TEST(Aes, OneRecordPerRunOfBlocks) {
    // Equal neighbouring ids share a record, while 0x500 coming back after 0x501 opens a third
    // one, so 0x500 has two records; lookup returns the first, and an id with no block gives
    // nullptr.
    xld_data blocks = blocksWithIds({0x500, 0x500, 0x501, 0x500});
    xld_aes_list *list = nullptr;
    int err = 0;
    ASSERT_EQ(xld_aes_init(&list, &blocks, &err), 0);
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(list->records[0].id, 0x500u);
    EXPECT_EQ(list->records[1].id, 0x501u);
    EXPECT_EQ(list->records[2].id, 0x500u);
    EXPECT_EQ(get_xld_aes_by_id(list, 0x500), &list->records[0]);
    EXPECT_EQ(get_xld_aes_by_id(list, 0x502), nullptr);
    // Two records of the same id still get different session keys.
    EXPECT_NE(std::memcmp(list->records[0].sessionKey, list->records[2].sessionKey, 32), 0);
    xld_aes_free(list);
}

TEST(Aes, AuthenticationRequestAndResetPayload) {
    xld_data blocks = blocksWithIds({0x501});
    xld_aes_list *list = nullptr;
    int err = 0;
    ASSERT_EQ(xld_aes_init(&list, &blocks, &err), 0);
    const xld_aes &r = list->records[0];
    EXPECT_EQ(std::memcmp(r.masterKey, KORVAN_DEFAULT_MASTER_KEY, 32), 0);
    // Request layout traced by these checks: ivRequest at 0, zeros at 12 to 15, ivProof at 16,
    // zeros at 28 to 31, 64 cipher bytes at 32, tag at 96, two 0xAA bytes at 112 and 113, zeros
    // after.
    EXPECT_EQ(std::memcmp(r.authRequest, r.ivRequest, 12), 0);
    EXPECT_EQ(std::memcmp(r.authRequest + 16, r.ivProof, 12), 0);
    EXPECT_EQ(r.authRequest[112], 0xAA);
    EXPECT_EQ(r.authRequest[113], 0xAA);
    for (int i : {12, 13, 14, 15, 28, 29, 30, 31, 114, 127})
        EXPECT_EQ(r.authRequest[i], 0) << i;
    uint8_t secret[64];
    // The 64 decrypted bytes hold the session key at 0, the session IV at 32 and the challenge at
    // 48; bytes 44 to 47 are not checked.
    ASSERT_EQ(xld_aes_decrypt(r.authRequest + 32, 64, KORVAN_DEFAULT_MASTER_KEY, r.ivRequest, secret,
                              r.authRequest + 96),
              64);
    EXPECT_EQ(std::memcmp(secret, r.sessionKey, 32), 0);
    EXPECT_EQ(std::memcmp(secret + 32, r.sessionIv, 12), 0);
    EXPECT_EQ(std::memcmp(secret + 48, r.challenge, 16), 0);

    // Reset layout: ivReset at 0, 32 cipher bytes at 32 whose clear text starts with the
    // challenge, tag at 64, zeros at 80 to 95.
    EXPECT_EQ(std::memcmp(r.resetPayload, r.ivReset, 12), 0);
    uint8_t reset[32];
    ASSERT_EQ(xld_aes_decrypt(r.resetPayload + 32, 32, KORVAN_DEFAULT_MASTER_KEY, r.ivReset, reset,
                              r.resetPayload + 64),
              32);
    EXPECT_EQ(std::memcmp(reset, r.challenge, 16), 0);
    for (int i : {12, 31, 80, 95})
        EXPECT_EQ(r.resetPayload[i], 0) << i;
    xld_aes_free(list);
}

TEST(Aes, ProtectingBlocks) {
    // The list is built before block 0x777 is added, so that block has no record and must come out
    // of xld_data_encrypt unchanged.
    xld_data blocks = blocksWithIds({0x501, 0x501, 0x502});
    xld_aes_list *list = nullptr;
    int err = 0;
    ASSERT_EQ(xld_aes_init(&list, &blocks, &err), 0);
    xld_block unprotected;
    unprotected.id = 0x777;
    unprotected.data.assign(16, 0x5A);
    blocks.blocks.push_back(unprotected);
    ASSERT_EQ(xld_data_encrypt(&blocks, list, &err), 0);
    // Sealing keeps the length at 16 since the tag goes into block.tag; the two 0x501 blocks give
    // equal bytes because they share key and IV, while 0x502 uses another record.
    EXPECT_EQ(blocks.blocks[0].length(), 16);
    EXPECT_NE(blocks.blocks[0].data, std::vector<uint8_t>(16, 0x5A));
    EXPECT_EQ(blocks.blocks[0].data, blocks.blocks[1].data);
    EXPECT_NE(blocks.blocks[0].data, blocks.blocks[2].data);
    EXPECT_EQ(blocks.blocks[3].data, std::vector<uint8_t>(16, 0x5A));
    const xld_aes &r = list->records[0];
    uint8_t clear[16];
    EXPECT_EQ(xld_aes_decrypt(blocks.blocks[0].data.data(), 16, r.sessionKey, r.sessionIv, clear,
                              blocks.blocks[0].tag),
              16);
    EXPECT_EQ(clear[0], 0x5A);
    xld_aes_free(list);
}

TEST(Aes, CardProof) {
    xld_data blocks = blocksWithIds({0x501});
    xld_aes_list *list = nullptr;
    int err = 0;
    ASSERT_EQ(xld_aes_init(&list, &blocks, &err), 0);
    const xld_aes &r = list->records[0];
    uint8_t otherChallenge[16];
    std::memcpy(otherChallenge, r.challenge, 16);
    otherChallenge[15] ^= 0x01;
    struct Case {
        const char *what;
        std::vector<uint8_t> proof;
        int result;
    };
    // xld_aes_validate_auth_payload returns 0 for an accepted proof and 1 for a refused one; each
    // bad case changes one thing: a tag bit, a cipher bit, the last challenge bit, or everything
    // set to zero.
    std::vector<uint8_t> good = cardProof(r, r.challenge);
    std::vector<uint8_t> badTag = good;
    badTag[47] ^= 0x80;
    std::vector<uint8_t> badCipher = good;
    badCipher[3] ^= 0x01;
    std::vector<uint8_t> zero(48, 0);
    const std::vector<Case> cases = {
        {"good proof", good, 0},
        {"altered tag", badTag, 1},
        {"altered ciphertext", badCipher, 1},
        {"another challenge", cardProof(r, otherChallenge), 1},
        {"all zero", zero, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(xld_aes_validate_auth_payload(c.proof.data(), &r), c.result) << c.what;
    }
    // The 16 bytes after the challenge are not compared.
    uint8_t clear[32] = {};
    std::memcpy(clear, r.challenge, 16);
    std::memset(clear + 16, 0xEE, 16);
    std::vector<uint8_t> padded(48);
    // Only the first 16 decrypted bytes are checked against the challenge, so this filler of 0xEE
    // still passes.
    xld_aes_encrypt(clear, 32, KORVAN_DEFAULT_MASTER_KEY, r.ivProof, padded.data(), padded.data() + 32);
    EXPECT_EQ(xld_aes_validate_auth_payload(padded.data(), &r), 0);
    xld_aes_free(list);
}

TEST(Aes, KeyFiles) {
    const std::string dir = testing::TempDir();
    struct Case {
        const char *what;
        std::string content;
        int result;
        int err;
        uint8_t first;
    };
    // Accepted forms: 32 raw bytes, or 64 hex digits with an optional line end; first records the
    // expected key[0], e.g. "A1" then zeros gives 0xA1. A short file, non-hex text and 66 digits
    // all return 1 with XLD_ERR_BAD_SIZE.
    const std::vector<Case> cases = {
        {"raw bytes", std::string(32, '\x11'), 0, 0, 0x11},
        {"hex text", std::string(62, '0') + "ff", 0, 0, 0x00},
        {"hex text with line end", "A1" + std::string(62, '0') + "\n", 0, 0, 0xA1},
        {"too short", std::string(31, '\x11'), 1, XLD_ERR_BAD_SIZE, 0},
        {"not hexadecimal", "zz" + std::string(62, '0'), 1, XLD_ERR_BAD_SIZE, 0},
        {"hex text too long", std::string(66, '0'), 1, XLD_ERR_BAD_SIZE, 0},
    };
    for (const Case &c : cases) {
        std::string path = dir + "/xld_key.bin";
        // The same path is rewritten for every case and removed afterwards, so no case reads the
        // previous case's file.
        std::ofstream(path, std::ios::binary) << c.content;
        uint8_t key[32] = {};
        int err = 0;
        EXPECT_EQ(xld_aes_read_key_file(path.c_str(), key, &err), c.result) << c.what;
        EXPECT_EQ(err, c.err) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(key[0], c.first) << c.what;
        }
        std::remove(path.c_str());
    }
    uint8_t key[32];
    int err = 0;
    // A file that does not exist is told apart from a bad one by XLD_ERR_OPEN_FILE.
    EXPECT_EQ(xld_aes_read_key_file((dir + "/no_such_key").c_str(), key, &err), 1);
    EXPECT_EQ(err, XLD_ERR_OPEN_FILE);
}

TEST(Aes, RecordsUseTheSetMasterKey) {
    uint8_t key[32];
    std::memset(key, 0x42, sizeof key);
    // The key set here is read by every later xld_aes_init, so the default is restored at the end
    // to keep other tests on KORVAN_DEFAULT_MASTER_KEY.
    xld_aes_set_master_key(key);
    xld_data blocks = blocksWithIds({0x501});
    xld_aes_list *list = nullptr;
    int err = 0;
    ASSERT_EQ(xld_aes_init(&list, &blocks, &err), 0);
    EXPECT_EQ(std::memcmp(list->records[0].masterKey, key, 32), 0);
    xld_aes_free(list);
    xld_aes_set_master_key(KORVAN_DEFAULT_MASTER_KEY);
}

} // namespace
