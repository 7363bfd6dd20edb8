#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace korvan::verify {

// "0x" and lower-case hexadecimal digits, at least three: the route map's way of writing
// identifiers ("0x503", "0x1001").
inline std::string hexText(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%03x", value);
    return text;
}

} // namespace korvan::verify
