#pragma once
// A small streaming JSON writer: objects keep their keys in the order written, texts are
// escaped for UTF-8 JSON, and commas are placed by the writer, so a document reads in the
// order its builder wrote it.
#include <cstdint>
#include <string>
#include <vector>

namespace mwr {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next value in the current object.
    JsonWriter& key(const char* name);

    void value(const std::string& text);
    void value(const char* text);
    void value(int64_t number);
    void value(bool flag);
    // A number already written as JSON digits ("277.308").
    void numberText(const std::string& digits);
    void null();
    // A text or null when `text` is empty.
    void textOrNull(const std::string& text);
    void textArray(const std::vector<std::string>& texts);

    const std::string& text() const { return out_; }

private:
    void separate();

    std::string out_;
    // One entry per open object or array: true once it holds a member.
    std::vector<bool> hasMember_;
    bool afterKey_ = false;
};

// The JSON form of a text, quotes included.
std::string jsonQuoted(const std::string& text);

} // namespace mwr
