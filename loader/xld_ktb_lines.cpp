/*
 * Reads KTB text one line at a time and answers questions about single lines: whether a section's
 * first line is a base-station header and which line end the section uses, whether a line is a
 * header or a comment missing its blank, and what id, comset, speed and PCI flag a header names.
 * checkFirst must run on a section's first line before normalise, because it sets the CRLF mode
 * that normalise relies on. The id and comset readers share xld_header_number, each starting at a
 * fixed column of the header.
 */
#include "xld_ktb_lines.h"

#include "xld_data.h"
#include "xld_error.h"
#include "xld_hex.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

const char kFirstLinePrefix[] = "// INIT BASE STATION 0x5";
const char kComsetPrefix[] = "// INIT COMSET 0x";
const char kPciTitle[] = "KorvanPCI";
const char kBadComment[] =
    "Error bad formatting at line : %d\n\tComment lines must start with \"// \" (with a space "
    "after //)\n";

// In the base-station and comset prefixes these columns hold the blank just before the "0x", which
// xld_header_number skips.
const size_t kIdPosition = 20;
const size_t kComsetPosition = 14;

struct SpeedText {
    const char *text;
    int16_t speed;
};
// Tried in this order: the first text found in the header gives the speed.
const SpeedText kSpeedTexts[] = {{"10M", 10}, {"100M", 100}, {"1G", 1000}, {"10G", 10000}};

} // namespace

bool xld_line_cursor::next(std::string &line) {
    if (pos_ >= text_.size()) {
        return false;
    }
    // A last line with no line feed runs to the end of the text, so "a\nb" gives "a\n" then "b".
    size_t end = text_.find('\n', pos_);
    size_t stop = end == std::string::npos ? text_.size() : end + 1;
    line.assign(text_, pos_, stop - pos_);
    pos_ = stop;
    ++number_;
    return true;
}

int xld_line_ends::checkFirst(const std::string &line, int *err) {
    if (!xld_starts_with(line, kFirstLinePrefix) || line.empty() || line.back() != '\n') {
        *err = XLD_ERR_BAD_FORMAT;
        return 1;
    }
    // The mode is fixed once here. normalise then strips '\r' only in CRLF mode, so a section in
    // LF mode keeps any later CRLF line unchanged.
    crlf_ = line.size() >= 2 && line[line.size() - 2] == '\r';
    // A carriage return anywhere else means the line ends are neither LF nor CRLF.
    size_t carriageReturn = line.find('\r');
    // A single "\r\n" ending passes, because its '\r' sits at size-2. A '\r' earlier in the line
    // fails, and so does "\r\r\n", because find returns the first '\r', at size-3.
    if (carriageReturn != std::string::npos && carriageReturn != line.size() - 2) {
        *err = XLD_ERR_BAD_FORMAT;
        return 1;
    }
    return 0;
}

void xld_line_ends::normalise(std::string &line) const {
    size_t size = line.size();
    if (crlf_ && size >= 2 && line[size - 2] == '\r' && line[size - 1] == '\n') {
        line.erase(size - 2, 1);
    }
}

bool xld_starts_with(const std::string &line, const char *prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

bool xld_is_header(const std::string &line) { return xld_starts_with(line, "// "); }

bool xld_is_bad_comment(const std::string &line) {
    return xld_starts_with(line, "//") && !xld_is_header(line);
}

void xld_report_bad_comment(int lineNumber) { std::fprintf(stderr, kBadComment, lineNumber); }

int xld_header_number(const std::string &line, size_t position, uint32_t *value) {
    *value = 0;
    size_t i = position;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    // The prefix is skipped only when a hexadecimal digit follows it. "0x1F" reads as 0x1F, while
    // "0xg" reads the lone 0, stops at 'x' and gives 0.
    if (i + 1 < line.size() && line[i] == '0' && (line[i + 1] == 'x' || line[i + 1] == 'X') &&
        i + 2 < line.size() && xld_hex_value(line[i + 2]) >= 0) {
        i += 2;
    }
    uint64_t number = 0;
    for (; i < line.size() && xld_hex_value(line[i]) >= 0; ++i) {
        number = number * 16 + static_cast<uint64_t>(xld_hex_value(line[i]));
        // Tested after each digit, so a ninth significant digit makes the call fail with value
        // left at 0 instead of wrapping.
        if (number > UINT32_MAX) {
            return 1;
        }
    }
    *value = static_cast<uint32_t>(number);
    return 0;
}

int xld_header_id(const std::string &line, uint32_t *id) { return xld_header_number(line, kIdPosition, id); }

int xld_header_comset(const std::string &line, uint32_t *comset) {
    // Any header other than a comset header counts as comset 0 and succeeds.
    if (!xld_starts_with(line, kComsetPrefix)) {
        *comset = 0;
        return 0;
    }
    return xld_header_number(line, kComsetPosition, comset);
}

int16_t xld_header_speed(const std::string &line) {
    for (const SpeedText &entry : kSpeedTexts) {
        if (line.find(entry.text) != std::string::npos) {
            return entry.speed;
        }
    }
    return 0;
}

uint8_t xld_header_is_pci(const std::string &line) {
    return line.find(kPciTitle) != std::string::npos ? 1 : 0;
}

void xld_copy_name(char *name, const std::string &line) {
    // Takes at most XLD_BLOCK_NAME_LENGTH characters, including the line end if it falls within
    // them, then zero-fills the rest of the XLD_BLOCK_NAME_SIZE buffer, which must be at least
    // that long.
    size_t length = line.size() < XLD_BLOCK_NAME_LENGTH ? line.size() : XLD_BLOCK_NAME_LENGTH;
    std::memcpy(name, line.data(), length);
    std::memset(name + length, 0, XLD_BLOCK_NAME_SIZE - length);
}
