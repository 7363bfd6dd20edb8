/*
 * Builds the per-card authentication records and protects the load blocks with AES-256-GCM through
 * OpenSSL's EVP interface. xld_aes_init makes one record per run of consecutive blocks with the
 * same card id. Each record gets random IVs, a session key and IV and a challenge. The session
 * key, session IV and challenge are sealed under the master key into the authentication request,
 * and the challenge alone into the reset payload. xld_data_encrypt then encrypts each block in
 * place with its card's session key and IV. xld_aes_validate_auth_payload checks a card's proof
 * against the record's challenge. Each record copies the master key when it is made, so
 * xld_aes_set_master_key only affects records made after it.
 */
#include "xld_aes.h"

#include "xld_error.h"
#include "xld_hex.h"

#include <korvanDefaultKey.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>

// masterKey() hands out either key and it is copied with XLD_AES_KEY_SIZE bytes, so the built-in
// key must have that size.
static_assert(KORVAN_MASTER_KEY_SIZE == XLD_AES_KEY_SIZE, "master key size");

namespace {

// Authentication request layout.
const int kRequestIvProof = 16;
// The 128-byte request holds the request IV at 0..11, the proof IV at 16..27, the 64-byte
// encrypted secret at 32..95, its tag at 96..111 and two 0xAA marker bytes at 112..113. The
// remaining bytes stay zero.
const int kRequestSecret = 32;
const int kRequestSecretSize = 64;
const int kRequestTag = 96;
const int kRequestMarker = 112;
const uint8_t kRequestMarkerByte = 0xAA;
// Plaintext of the request's secret.
const int kSecretSessionIv = 32;
// Inside the secret, the session key fills bytes 0..31, the session IV 32..43 and the challenge
// 48..63; bytes 44..47 stay zero.
const int kSecretChallenge = 48;
// Protected reset payload layout.
const int kResetSecret = 32;
// The 96-byte reset payload holds its IV at 0..11, the 32 encrypted bytes at 32..63 and the tag at
// 64..79.
const int kResetSecretSize = 32;
const int kResetTag = 64;

uint8_t gMasterKey[XLD_AES_KEY_SIZE];
// Read only through masterKey(), which falls back to the built-in key until xld_aes_set_master_key
// sets this flag.
bool gMasterKeySet = false;

const uint8_t *masterKey() { return gMasterKeySet ? gMasterKey : KORVAN_DEFAULT_MASTER_KEY; }

// Called at every public entry point that uses the cipher, since OpenSSL accepts repeated
// initialisation calls.
void initCrypto() {
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS |
                            OPENSSL_INIT_ADD_ALL_DIGESTS | OPENSSL_INIT_LOAD_CONFIG,
                        nullptr);
}

// Lets CipherContext free the EVP context on every early return in the encrypt and decrypt chains.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

bool fillRandom(uint8_t *buffer, int size) { return RAND_bytes(buffer, size) == 1; }

// The && chain stops at the first generator failure and leaves the record partly filled;
// xld_aes_init then discards the whole list.
bool fillRecordSecrets(xld_aes &record) {
    return fillRandom(record.ivRequest, XLD_AES_IV_SIZE) && fillRandom(record.ivProof, XLD_AES_IV_SIZE) &&
           fillRandom(record.ivReset, XLD_AES_IV_SIZE) && fillRandom(record.sessionKey, XLD_AES_KEY_SIZE) &&
           fillRandom(record.sessionIv, XLD_AES_IV_SIZE) &&
           fillRandom(record.challenge, XLD_AES_CHALLENGE_SIZE);
}

// xld_aes_encrypt returns the plaintext length or -1, so success means exactly 64 bytes were
// sealed. The plaintext copy is wiped whether or not encryption succeeded.
bool buildAuthRequest(xld_aes &record) {
    uint8_t secret[kRequestSecretSize] = {};
    std::memcpy(secret, record.sessionKey, XLD_AES_KEY_SIZE);
    std::memcpy(secret + kSecretSessionIv, record.sessionIv, XLD_AES_IV_SIZE);
    std::memcpy(secret + kSecretChallenge, record.challenge, XLD_AES_CHALLENGE_SIZE);
    int done = xld_aes_encrypt(secret, kRequestSecretSize, record.masterKey, record.ivRequest,
                               record.authRequest + kRequestSecret, record.authRequest + kRequestTag);
    OPENSSL_cleanse(secret, sizeof secret);
    std::memcpy(record.authRequest, record.ivRequest, XLD_AES_IV_SIZE);
    std::memcpy(record.authRequest + kRequestIvProof, record.ivProof, XLD_AES_IV_SIZE);
    record.authRequest[kRequestMarker] = kRequestMarkerByte;
    record.authRequest[kRequestMarker + 1] = kRequestMarkerByte;
    return done == kRequestSecretSize;
}

// Only the first 16 of the 32 encrypted bytes carry the challenge; the rest are sealed zeros.
bool buildResetPayload(xld_aes &record) {
    uint8_t secret[kResetSecretSize] = {};
    std::memcpy(secret, record.challenge, XLD_AES_CHALLENGE_SIZE);
    int done = xld_aes_encrypt(secret, kResetSecretSize, record.masterKey, record.ivReset,
                               record.resetPayload + kResetSecret, record.resetPayload + kResetTag);
    std::memcpy(record.resetPayload, record.ivReset, XLD_AES_IV_SIZE);
    return done == kResetSecretSize;
}

bool makeRecord(xld_aes &record, uint32_t id) {
    record.id = id;
    std::memcpy(record.masterKey, masterKey(), XLD_AES_KEY_SIZE);
    return fillRecordSecrets(record) && buildAuthRequest(record) && buildResetPayload(record);
}

} // namespace

void xld_aes_set_master_key(const uint8_t key[XLD_AES_KEY_SIZE]) {
    std::memcpy(gMasterKey, key, XLD_AES_KEY_SIZE);
    gMasterKeySet = true;
}

// Reads the whole file in binary and wipes the text copy before returning, whatever the decode
// result.
int xld_aes_read_key_file(const char *path, uint8_t key[XLD_AES_KEY_SIZE], int *err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *err = XLD_ERR_OPEN_FILE;
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const bool good = korvan_decode_key_file(text.data(), text.size(), key) == 1;
    OPENSSL_cleanse(&text[0], text.size());
    if (!good) {
        *err = XLD_ERR_BAD_SIZE;
        return 1;
    }
    return 0;
}

// The IV length must be set before the second init supplies the key and IV, and the tag exists
// only after the final step. Because GCM adds no padding, written + final equals length on
// success, for example 64 for the request secret.
int xld_aes_encrypt(const uint8_t *in, int length, const uint8_t *key, const uint8_t *iv, uint8_t *out,
                    uint8_t *tag) {
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int final = 0;
    if (!context || length < 0 ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, XLD_AES_IV_SIZE, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key, iv) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_EncryptUpdate(context.get(), out, &written, in, length) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + written, &final) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, XLD_AES_TAG_SIZE, tag) != 1) {
        return -1;
    }
    return written + final;
}

// The tag is copied into a local buffer because the tag-setting control takes a non-const pointer.
// The tag must be set before the final step, which fails on a mismatched tag, giving -1.
int xld_aes_decrypt(const uint8_t *in, int length, const uint8_t *key, const uint8_t *iv, uint8_t *out,
                    const uint8_t *tag) {
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int final = 0;
    uint8_t expected[XLD_AES_TAG_SIZE];
    std::memcpy(expected, tag, XLD_AES_TAG_SIZE);
    if (!context || length < 0 ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, XLD_AES_IV_SIZE, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key, iv) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_DecryptUpdate(context.get(), out, &written, in, length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, XLD_AES_TAG_SIZE, expected) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &final) != 1) {
        return -1;
    }
    return written + final;
}

// On any failure *list is left untouched, and the partial list goes through xld_aes_free so its
// keys are wiped.
int xld_aes_init(xld_aes_list **list, xld_data *blocks, int *err) {
    if (list == nullptr || blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    initCrypto();
    std::unique_ptr<xld_aes_list> made(new (std::nothrow) xld_aes_list);
    if (!made) {
        *err = XLD_ERR_MEMORY;
        return 1;
    }
    try {
        // Only adjacent duplicates are skipped. For ids 5,5,7,5 the records are 5, 7 and 5, and a
        // lookup by id returns the first record for 5.
        uint32_t previous = 0;
        for (const xld_block &block : blocks->blocks) {
            if (block.id == previous) {
                continue;
            }
            previous = block.id;
            // emplace_back may throw std::bad_alloc, which the handler below turns into a memory
            // error.
            made->records.emplace_back();
            if (!makeRecord(made->records.back(), block.id)) {
                xld_aes_free(made.release());
                *err = XLD_ERR_FRAME;
                return 1;
            }
        }
    } catch (const std::bad_alloc &) {
        xld_aes_free(made.release());
        *err = XLD_ERR_MEMORY;
        return 1;
    }
    *list = made.release();
    return 0;
}

// Linear search that returns the first record with that id; a null list yields null.
xld_aes *get_xld_aes_by_id(xld_aes_list *list, uint32_t id) {
    if (list == nullptr) {
        return nullptr;
    }
    for (xld_aes &record : list->records) {
        if (record.id == id) {
            return &record;
        }
    }
    return nullptr;
}

// A null list makes every lookup fail, so all blocks stay in clear and the call returns 0.
int xld_data_encrypt(xld_data *blocks, xld_aes_list *list, int *err) {
    if (blocks == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    initCrypto();
    for (xld_block &block : blocks->blocks) {
        const xld_aes *record = get_xld_aes_by_id(list, block.id);
        if (record == nullptr) {
            continue;
        }
        // GCM encrypts in place: the ciphertext keeps the block's length.
        int done = xld_aes_encrypt(block.data.data(), block.length(), record->sessionKey, record->sessionIv,
                                   block.data.data(), block.tag);
        // Also catches -1 from a cipher failure.
        if (done != block.length()) {
            *err = XLD_ERR_FRAME;
            return 1;
        }
    }
    return 0;
}

// The 48-byte proof is 32 encrypted bytes followed by the 16-byte tag. Only the first 16 decrypted
// bytes are compared with the challenge, using a constant-time comparison.
int xld_aes_validate_auth_payload(const uint8_t *proof, const xld_aes *record) {
    if (proof == nullptr || record == nullptr) {
        return 1;
    }
    initCrypto();
    const int cipherSize = XLD_AES_PROOF_SIZE - XLD_AES_TAG_SIZE;
    uint8_t clear[cipherSize];
    int done =
        xld_aes_decrypt(proof, cipherSize, record->masterKey, record->ivProof, clear, proof + cipherSize);
    bool good = done == cipherSize && CRYPTO_memcmp(clear, record->challenge, XLD_AES_CHALLENGE_SIZE) == 0;
    OPENSSL_cleanse(clear, sizeof clear);
    return good ? 0 : 1;
}

// Each record holds keys, IVs and the challenge, so it is wiped before the list is deleted.
void xld_aes_free(xld_aes_list *list) {
    if (list == nullptr) {
        return;
    }
    for (xld_aes &record : list->records) {
        OPENSSL_cleanse(&record, sizeof record);
    }
    delete list;
}
