/*
 * Wraps OpenSSL's EVP interface for one-shot AES-256-GCM. Each call makes a fresh context, which
 * the unique_ptr frees on every return path. The steps run in a single short-circuit chain, so the
 * first step that fails makes the whole call return false.
 */
#include "vcard/GcmCipher.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <openssl/evp.h>

namespace korvan::vcard {

namespace {

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

ContextPtr newContext() { return ContextPtr(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

bool setUp(EVP_CIPHER_CTX *context, bool encrypting, const AesKey &key, const uint8_t *iv) {
    const EVP_CIPHER *cipher = EVP_aes_256_gcm();
    const int direction = encrypting ? 1 : 0;
    // The cipher is chosen first with no key so that the IV length can be set to 12 before the key
    // and IV are loaded.
    return EVP_CipherInit_ex(context, cipher, nullptr, nullptr, nullptr, direction) == 1 &&
           EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kIvSize), nullptr) == 1 &&
           EVP_CipherInit_ex(context, nullptr, nullptr, key.data(), iv, direction) == 1 &&
           EVP_CIPHER_CTX_set_padding(context, 0) == 1;
}

} // namespace

bool gcmEncrypt(const AesKey &key, const uint8_t *iv, const uint8_t *in, size_t length, uint8_t *out,
                uint8_t *tag) {
    // OpenSSL takes lengths as int, so a longer input is refused instead of being truncated by the
    // cast.
    if (length > INT_MAX)
        return false;
    const ContextPtr context = newContext();
    int written = 0;
    int finalWritten = 0;
    return context && setUp(context.get(), true, key, iv) &&
           EVP_EncryptUpdate(context.get(), out, &written, in, static_cast<int>(length)) == 1 &&
           EVP_EncryptFinal_ex(context.get(), out + written, &finalWritten) == 1 &&
           static_cast<size_t>(written + finalWritten) == length &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
}

bool gcmDecrypt(const AesKey &key, const uint8_t *iv, const uint8_t *in, size_t length, uint8_t *out,
                const uint8_t *tag) {
    if (length > INT_MAX)
        return false;
    const ContextPtr context = newContext();
    uint8_t expectedTag[kTagSize];
    // The tag is copied because the set-tag control takes a non-const pointer.
    std::copy(tag, tag + kTagSize, expectedTag);
    int written = 0;
    int finalWritten = 0;
    // The expected tag is set before final, and a wrong tag makes final fail. When that happens,
    // out may already hold the unverified plaintext from the update step.
    return context && setUp(context.get(), false, key, iv) &&
           EVP_DecryptUpdate(context.get(), out, &written, in, static_cast<int>(length)) == 1 &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                               expectedTag) == 1 &&
           EVP_DecryptFinal_ex(context.get(), out + written, &finalWritten) == 1 &&
           static_cast<size_t>(written + finalWritten) == length;
}

} // namespace korvan::vcard
