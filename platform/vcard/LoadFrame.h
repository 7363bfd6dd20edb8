// Reading the load-protocol frames the korvutil builders make: the inner frame written
// through the PCI driver and the full frame sent on the bench network.
#ifndef KORVAN_PLATFORM_LOADFRAME_H
#define KORVAN_PLATFORM_LOADFRAME_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvan::vcard {

using MacAddress = std::array<uint8_t, 6>;

struct LoadFrame {
    uint8_t kind = 0;
    bool isProtected = false;
    uint16_t blockIndex = 0;
    uint16_t blockCount = 0;
    std::array<uint8_t, 16> tag{};
    std::vector<uint8_t> payload;
};

struct NetworkFrame {
    uint32_t korvanId = 0;
    uint32_t sequence = 0;
    MacAddress source{};
    LoadFrame frame;
};

// None when the bytes are not a load-protocol frame (traffic, or a damaged header).
std::optional<LoadFrame> parseInnerFrame(const uint8_t *bytes, size_t length);
std::optional<NetworkFrame> parseFullFrame(const uint8_t *bytes, size_t length);

} // namespace korvan::vcard

#endif
