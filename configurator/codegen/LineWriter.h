#pragma once
// Builds a generated text line by line, so that a template reads in the source in the order
// its lines are written. Parts are texts or integers (decimal); `hex` wraps an integer that
// the text writes in lower-case hexadecimal.
#include <cstdint>
#include <string>
#include <type_traits>

namespace mwr {

struct Hex {
    uint64_t value;
};
inline Hex hex(uint64_t value) { return Hex{value}; }

class LineWriter {
public:
    // The parts, then a line feed.
    template <typename... Parts> LineWriter& line(const Parts&... parts) {
        (append(parts), ...);
        d_text += '\n';
        return *this;
    }
    // The parts without a line feed: the next line goes on after them.
    template <typename... Parts> LineWriter& part(const Parts&... parts) {
        (append(parts), ...);
        return *this;
    }
    const std::string& text() const { return d_text; }

private:
    void append(const std::string& text) { d_text += text; }
    void append(const char* text) { d_text += text; }
    void append(char character) { d_text += character; }
    void append(Hex number);
    template <typename Number, typename = std::enable_if_t<std::is_integral_v<Number>>>
    void append(Number number) {
        d_text += std::to_string(number);
    }

    std::string d_text;
};

} // namespace mwr
