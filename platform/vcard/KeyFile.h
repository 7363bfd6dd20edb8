// Master key files: 32 raw bytes, or 64 hexadecimal characters (a final line end allowed).
#ifndef KORVAN_PLATFORM_KEYFILE_H
#define KORVAN_PLATFORM_KEYFILE_H

#include "vcard/GcmCipher.h"

#include <optional>
#include <string>

namespace korvan::vcard {

std::optional<AesKey> parseKey(const std::string &contents);
// None when the file cannot be read or holds no key; the key itself is never reported.
std::optional<AesKey> readKeyFile(const std::string &path);

} // namespace korvan::vcard

#endif
