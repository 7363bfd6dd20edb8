/*
 * Loads a master key. readKeyFile reads the whole file in binary mode, and parseKey passes the
 * bytes to korvan_decode_key_file, which must return 1 for a key to be returned.
 */
#include "vcard/KeyFile.h"

#include "korvan/korvanKeyFile.h"

#include <fstream>
#include <iterator>

namespace korvan::vcard {

std::optional<AesKey> parseKey(const std::string &contents) {
    AesKey key{};
    if (korvan_decode_key_file(contents.data(), contents.size(), key.data()) != 1)
        return std::nullopt;
    return key;
}

std::optional<AesKey> readKeyFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parseKey(contents);
}

} // namespace korvan::vcard
