#include "vcard/KeyFile.h"

#include <fstream>
#include <iterator>

namespace korvan::vcard {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<AesKey> parseHexKey(const std::string &text) {
    if (text.size() != 2 * kKeySize)
        return std::nullopt;
    AesKey key{};
    for (size_t i = 0; i < kKeySize; ++i) {
        const int high = hexValue(text[2 * i]);
        const int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        key[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return key;
}

} // namespace

std::optional<AesKey> parseKey(const std::string &contents) {
    if (contents.size() == kKeySize) {
        AesKey key{};
        std::copy(contents.begin(), contents.end(), key.begin());
        return key;
    }
    std::string text = contents;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return parseHexKey(text);
}

std::optional<AesKey> readKeyFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parseKey(contents);
}

} // namespace korvan::vcard
