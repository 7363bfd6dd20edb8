/*
 * Escapes text for XML or HTML element content and double-quoted attributes.
 */
#include "model/MarkupText.h"

namespace mwr {

std::string markupEscaped(const std::string& text) {
    std::string escaped;
    // Each character is handled on its own, so "a<b&c" gives "a&lt;b&amp;c". A single quote is
    // kept as it is.
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace mwr
