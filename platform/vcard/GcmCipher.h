// AES-256-GCM with a 12-byte IV and a 16-byte tag, no additional data: the cipher the
// loader and the cards share for authentication and protected blocks.
#ifndef KORVAN_PLATFORM_GCMCIPHER_H
#define KORVAN_PLATFORM_GCMCIPHER_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvan::vcard {

constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 12;
constexpr size_t kTagSize = 16;

using AesKey = std::array<uint8_t, kKeySize>;

// Both write `length` bytes to `out`; false on any cipher failure, a wrong tag included.
bool gcmEncrypt(const AesKey &key, const uint8_t *iv, const uint8_t *in, size_t length, uint8_t *out,
                uint8_t *tag);
bool gcmDecrypt(const AesKey &key, const uint8_t *iv, const uint8_t *in, size_t length, uint8_t *out,
                const uint8_t *tag);

} // namespace korvan::vcard

#endif
