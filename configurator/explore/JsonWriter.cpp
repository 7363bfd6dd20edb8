/*
 * Writes JSON into one string as the calls arrive. A stack of flags, one per open object or array,
 * tells separate whether a comma must come before the next member. A flag set by key lets the
 * value right after it skip the comma. Calls must nest properly and alternate key and value inside
 * objects, since the writer does not check this.
 */
#include "explore/JsonWriter.h"

#include <cstdio>

namespace mwr {

std::string jsonQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (char character : text) {
        // Bytes are compared unsigned, so UTF-8 bytes above 0x7F pass through unchanged instead of
        // reading as negative control codes.
        const auto c = static_cast<unsigned char>(character);
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            // "<" is escaped too, so that a text never closes the page's script element.
            if (c < 0x20 || c == '<') {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                quoted += escape;
            } else {
                quoted += static_cast<char>(c);
            }
        }
    }
    return quoted + "\"";
}

void JsonWriter::separate() {
    // The value right after a key gets no comma and does not mark its container, because the key
    // already did.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At top level, with no container open, no comma is ever written.
    if (!hasMember_.empty()) {
        if (hasMember_.back())
            out_ += ',';
        hasMember_.back() = true;
    }
}

void JsonWriter::beginObject() {
    separate();
    out_ += '{';
    hasMember_.push_back(false);
}

void JsonWriter::endObject() {
    // Closing needs no separator. Popping brings back the parent's flag, which was already set
    // when this container began.
    hasMember_.pop_back();
    out_ += '}';
}

void JsonWriter::beginArray() {
    separate();
    out_ += '[';
    hasMember_.push_back(false);
}

void JsonWriter::endArray() {
    hasMember_.pop_back();
    out_ += ']';
}

JsonWriter& JsonWriter::key(const char* name) {
    separate();
    out_ += jsonQuoted(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

void JsonWriter::value(const std::string& text) {
    separate();
    out_ += jsonQuoted(text);
}

// Routes through the std::string overload, so both forms share the escaping.
void JsonWriter::value(const char* text) { value(std::string(text)); }

void JsonWriter::value(int64_t number) {
    separate();
    out_ += std::to_string(number);
}

void JsonWriter::numberText(const std::string& digits) {
    separate();
    out_ += digits;
}

void JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
}

void JsonWriter::null() {
    separate();
    out_ += "null";
}

void JsonWriter::textOrNull(const std::string& text) {
    if (text.empty())
        null();
    else
        value(text);
}

void JsonWriter::textArray(const std::vector<std::string>& texts) {
    beginArray();
    // Each text is escaped and comma-separated by value, and an empty vector gives [].
    for (const std::string& text : texts)
        value(text);
    endArray();
}

} // namespace mwr
