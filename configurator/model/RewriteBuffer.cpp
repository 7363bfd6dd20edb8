#include "model/RewriteBuffer.h"

#include "model/Exceptions.h"
#include "model/FileHelpers.h"
#include "model/TemporaryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mwr {

namespace {
// The present file is read back in pieces of this size, to compare and to copy.
const std::streamsize PIECE_BYTES = 1 << 16;
} // namespace

RewriteBuffer::RewriteBuffer(const std::string& path) : d_path(path), d_present(path, std::ios::binary) {
    if (!d_present)
        startTemporary();
}

bool RewriteBuffer::matchesPresent(const char* text, std::streamsize count) {
    while (count > 0) {
        const std::streamsize piece = std::min(count, PIECE_BYTES);
        d_compared.resize(static_cast<size_t>(piece));
        d_present.read(d_compared.data(), piece);
        if (d_present.gcount() != piece ||
            std::memcmp(d_compared.data(), text, static_cast<size_t>(piece)) != 0)
            return false;
        d_matched += piece;
        text += piece;
        count -= piece;
    }
    return true;
}

// The temporary starts with the part of the present file the new text matched so far.
void RewriteBuffer::startTemporary() {
    d_started = true;
    d_temporary = createTemporaryBeside(d_path);
    if (d_temporary.empty()) {
        // Nothing can be written: finish() says so.
        d_written.setstate(std::ios::failbit);
        return;
    }
    d_written.open(d_temporary, std::ios::binary | std::ios::trunc);
    if (d_matched == 0)
        return;
    d_present.clear();
    d_present.seekg(0);
    for (std::streamsize left = d_matched; left > 0 && d_written;) {
        const std::streamsize piece = std::min(left, PIECE_BYTES);
        d_compared.resize(static_cast<size_t>(piece));
        d_present.read(d_compared.data(), piece);
        if (d_present.gcount() != piece)
            d_written.setstate(std::ios::failbit);
        d_written.write(d_compared.data(), piece);
        left -= piece;
    }
}

std::streamsize RewriteBuffer::xsputn(const char* text, std::streamsize count) {
    if (!d_started) {
        // The bytes of this call that matched stay counted; the temporary takes the whole call.
        const std::streamsize before = d_matched;
        if (matchesPresent(text, count))
            return count;
        d_matched = before;
        startTemporary();
    }
    d_written.write(text, count);
    return d_written ? count : 0;
}

RewriteBuffer::int_type RewriteBuffer::overflow(int_type character) {
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    const char byte = traits_type::to_char_type(character);
    return xsputn(&byte, 1) == 1 ? character : traits_type::eof();
}

bool RewriteBuffer::finish() {
    // A present file longer than the new text still needs replacing.
    if (!d_started && d_present.peek() == std::ifstream::traits_type::eof())
        return false;
    if (!d_started)
        startTemporary();
    d_written.flush();
    if (!d_written) {
        abandon();
        throw mwr_text_exception(cannotWriteFileMessage(d_path));
    }
    d_written.close();
    return true;
}

void RewriteBuffer::abandon() {
    if (!d_started)
        return;
    d_written.close();
    if (!d_temporary.empty())
        std::remove(d_temporary.c_str());
}

} // namespace mwr
