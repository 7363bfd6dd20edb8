/*
 * Checks line by line that a KTB text keeps the layout. xld_ktb_check_layout splits the text,
 * strips each line's end and feeds the line to LayoutCheck. LayoutCheck sorts each line into a
 * marker, a header or a word and keeps the open page and its section as state. A header opens a
 * page of XLD_KTB_PAGE_WORDS words. A section runs over full pages under equal headers until a
 * page ends with the header's end word. finish checks the last page and section. The first refusal
 * fills where, reason and err, and the walk stops.
 */
#include "xld_ktb_layout.h"

#include "xld_error.h"
#include "xld_hex.h"
#include "xld_ktb_lines.h"

#include <korvan/ktbSections.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Refusal texts; the %d and %s fields are filled through printed.
const char kLineTooLong[] = "the line is longer than any line of a KTB file (%d characters at most)";
const char kNotKtbLine[] = "not a line of a KTB file: a KTB line is a marker (\"// FLASH RAM INIT\", "
                           "\"// FLASH NVM\"), a base-station or comset header, or a word of 16 "
                           "hexadecimal digits";
const char kBadHeader[] = "not a header of a KTB file: \"// INIT BASE STATION 0xNNN TYPE\" or \"// INIT "
                          "COMSET 0xNN 0xNNN TYPE\" and a speed (10M, 100M, 1G or 10G) or none, TYPE "
                          "being KorvanPCI, KorvanLS, KorvanBS or Extern";
const char kBadCardId[] = "0x%X is not a card id: a card id is 0x500, or odd from 0x501 to 0xFFF";
const char kWordLength[] = "a word line holds 16 hexadecimal digits, this one %d";
const char kWordOutsideBlock[] = "a word before any header";
const char kMarkerOrder[] = "a marker line out of place: \"// FLASH RAM INIT\" comes once, then \"// FLASH "
                            "NVM\" once";
const char kShortBlock[] = "the block opened at line %d holds %d words; a block holds 116";
const char kLongBlock[] = "the block opened at line %d holds more than 116 words";
const char kNoEndWord[] = "the block opened at line %d is the last page of its section but does not end "
                          "with the end word %s";
const char kCutInBlock[] = "the file ends in the middle of the block opened at line %d";

const char kBaseStationPrefix[] = "// INIT BASE STATION ";
const char kComsetPrefix[] = "// INIT COMSET ";
const char kBaseStationEnd[] = "0000000000000002";
const char kComsetEnd[] = "0000000000000003";
// The host card's header that stands alone, without words, at the start of a configuration
// whose entry card is not a PCI card.
const char kHostHeader[] = "// INIT BASE STATION 0x500 KorvanPCI";
const char *const kCardTypes[] = {"KorvanPCI", "KorvanLS", "KorvanBS", "Extern"};
const char *const kSpeedTexts[] = {" 10M", " 100M", " 1G", " 10G"};
// The flash RAM marker, then the NVM marker, named "// FLASH NIOS" by the older card
// generation.
const char *const kMarkers[] = {korvan::ktb::FLASH_RAM_INIT_LINE, korvan::ktb::FLASH_NVM_LINE,
                                korvan::ktb::FLASH_NIOS_PREFIX};

// Fixed widths: a word has 16 digits, a comset number 2 and a card id 3, each number after "0x".
const size_t kWordDigits = 16;
const size_t kComsetDigits = 2;
const size_t kIdDigits = 3;
const uint32_t kHostId = 0x500;
const uint32_t kLastId = 0xFFF;
// Lines longer than this are shown cut to 64 characters followed by "...".
const size_t kShownCharacters = 64;

// Formats into a 512-character buffer; vsnprintf cuts any longer text.
__attribute__((format(printf, 1, 2))) std::string printed(const char *pattern, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(line, sizeof line, pattern, arguments);
    va_end(arguments);
    return line;
}

// A header of the format: the section it opens or continues.
struct Header {
    bool comset = false;
    uint32_t number = 0; // comset number
    uint32_t id = 0;
    std::string type;

    // After a full page without its end word, the next header must match the open one in all four
    // fields, or the section is refused.
    bool sameSection(const Header &other) const {
        return comset == other.comset && number == other.number && id == other.id && type == other.type;
    }
    const char *endWord() const { return comset ? kComsetEnd : kBaseStationEnd; }
};

bool hexDigits(const std::string &text, size_t at, size_t count, uint32_t *value) {
    // Digits are read most significant first: "1F" gives 1*16 + 15 = 31.
    if (at + count > text.size()) {
        return false;
    }
    *value = 0;
    for (size_t i = at; i < at + count; ++i) {
        int digit = xld_hex_value(text[i]);
        if (digit < 0) {
            return false;
        }
        *value = *value * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

// "0x" and exactly `count` hexadecimal digits at `at`; the position after them, or npos.
size_t readNumber(const std::string &text, size_t at, size_t count, uint32_t *value) {
    // For "0x501 KorvanBS" at 0 with count 3, value becomes 0x501 and the position after the
    // digits, 5, is returned.
    if (text.compare(at, 2, "0x") != 0 || !hexDigits(text, at + 2, count, value)) {
        return std::string::npos;
    }
    return at + 2 + count;
}

bool oneOf(const std::string &text, const char *const *choices, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (text == choices[i]) {
            return true;
        }
    }
    return false;
}

// The title of a header ("0x501 KorvanBS") and what may follow it.
bool readTitle(const std::string &line, size_t at, bool speedAllowed, Header *header) {
    // A blank must follow the id. A speed suffix is stripped only where allowed, and only when
    // text remains before it: "KorvanLS 1G" leaves "KorvanLS". The rest must then equal one of the
    // four types exactly.
    at = readNumber(line, at, kIdDigits, &header->id);
    if (at == std::string::npos || at >= line.size() || line[at] != ' ') {
        return false;
    }
    std::string rest = line.substr(at + 1);
    for (const char *speed : kSpeedTexts) {
        size_t length = std::strlen(speed);
        if (speedAllowed && rest.size() > length && rest.compare(rest.size() - length, length, speed) == 0) {
            rest.erase(rest.size() - length);
            break;
        }
    }
    header->type = rest;
    return oneOf(rest, kCardTypes, sizeof kCardTypes / sizeof kCardTypes[0]);
}

bool readHeader(const std::string &line, Header *header) {
    // A base-station header takes no speed. line only calls here on one of the two prefixes, so
    // any other line is read as a comset header.
    if (xld_starts_with(line, kBaseStationPrefix)) {
        return readTitle(line, std::strlen(kBaseStationPrefix), false, header);
    }
    size_t at = readNumber(line, std::strlen(kComsetPrefix), kComsetDigits, &header->number);
    header->comset = true;
    return at != std::string::npos && at < line.size() && line[at] == ' ' &&
           readTitle(line, at + 1, true, header);
}

// 0x500, or an odd id from 0x501 to 0xFFF: 0x502 and 0x1001 are refused.
bool allowedId(uint32_t id) { return id == kHostId || (id > kHostId && id <= kLastId && id % 2 == 1); }

bool allHex(const std::string &line) {
    for (char c : line) {
        if (xld_hex_value(c) < 0) {
            return false;
        }
    }
    // An empty line is not all hexadecimal, so line refuses it as kNotKtbLine.
    return !line.empty();
}

bool isWord(const std::string &line) { return line.size() == kWordDigits && allHex(line); }

// Strips "\n" and then one "\r" before it; a lone "\r" with no "\n" stays part of the line.
std::string withoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    return line;
}

// A line as the context shows it: a very long line is cut.
xld_text_position shown(int number, const std::string &line) {
    if (line.size() <= kShownCharacters) {
        return {number, line};
    }
    return {number, line.substr(0, kShownCharacters) + "..."};
}

// Walks the lines of the text in order and stops at the first departure from the layout.
class LayoutCheck {
public:
    LayoutCheck(xld_text_position *where, std::string *reason, int *err)
        : where_(where), reason_(reason), err_(err) {}

    // Length is tested first, so an overlong line is refused before it is classified. A hex line
    // of the wrong length is at most the longest line, so it is shown whole rather than cut.
    int line(int number, const std::string &text) {
        if (text.size() > static_cast<size_t>(xld_ktb_longest_line())) {
            return refuse(shown(number, text), printed(kLineTooLong, xld_ktb_longest_line()));
        }
        for (size_t i = 0; i < sizeof kMarkers / sizeof kMarkers[0]; ++i) {
            if (text == kMarkers[i]) {
                return marker(number, text, i == 0);
            }
        }
        if (xld_starts_with(text, kBaseStationPrefix) || xld_starts_with(text, kComsetPrefix)) {
            return header(number, text);
        }
        if (isWord(text)) {
            return word(number, text);
        }
        if (allHex(text)) {
            return refuse({number, text}, printed(kWordLength, static_cast<int>(text.size())));
        }
        return refuse(shown(number, text), kNotKtbLine);
    }

    int finish() {
        // A page still short of words at the end of the text means the file was cut, unless it is
        // the host's lone header. Otherwise the last page and section are closed as at a marker.
        if (inPage_ && page_.words < XLD_KTB_PAGE_WORDS && !standsAlone()) {
            return refuse(last_, printed(kCutInBlock, page_.line));
        }
        return closePage() != 0 ? 1 : closeSection();
    }

private:
    struct Page {
        int line = 0;
        Header header;
        int words = 0;
        std::string lastWord;
    };

    // The default code is XLD_ERR_BAD_FORMAT; only a bad card id passes XLD_ERR_BAD_ID.
    int refuse(const xld_text_position &at, const std::string &why, int code = XLD_ERR_BAD_FORMAT) {
        *where_ = at;
        *reason_ = why;
        *err_ = code;
        return 1;
    }

    bool standsAlone() const { return page_.words == 0 && alone_; }

    // The page before a header or a marker: whole, unless it is the host's lone header.
    int closePage() {
        // A page closes when the next header or marker arrives, or at the end. A short page is
        // refused, blamed on its last line. A full page sets continued_ when its last word is not
        // its header's end word: a base-station page ending in 0000000000000003 continues its
        // section.
        if (!inPage_) {
            return 0;
        }
        inPage_ = false;
        if (standsAlone()) {
            return 0;
        }
        if (page_.words < XLD_KTB_PAGE_WORDS) {
            return refuse(last_, printed(kShortBlock, page_.line, page_.words));
        }
        continued_ = page_.lastWord != page_.header.endWord();
        return 0;
    }

    // A section whose last page does not end with its end word.
    int closeSection() {
        // Runs at a marker, at the end, or before a header of another section. page_ still holds
        // the last page, so the message names the line that opened it.
        if (!continued_) {
            return 0;
        }
        return refuse(last_, printed(kNoEndWord, page_.line, page_.header.endWord()));
    }

    int marker(int number, const std::string &text, bool flashRam) {
        if (closePage() != 0 || closeSection() != 0) {
            return 1;
        }
        // markers_ must be 0 for the flash RAM marker and 1 for either of the others. So RAM comes
        // first, each marker comes once, and a third marker is refused because markers_ is then 2.
        if (markers_ != (flashRam ? 0 : 1)) {
            return refuse({number, text}, kMarkerOrder);
        }
        ++markers_;
        // A marker starts a configuration, so the host's lone header may follow it.
        sectionStart_ = true;
        last_ = {number, text};
        return 0;
    }

    int header(int number, const std::string &text) {
        Header read;
        // The header is checked before the previous page is closed, so a bad header is blamed on
        // its own line.
        if (!readHeader(text, &read)) {
            return refuse(shown(number, text), kBadHeader);
        }
        if (!allowedId(read.id)) {
            return refuse({number, text}, printed(kBadCardId, static_cast<int>(read.id)), XLD_ERR_BAD_ID);
        }
        if (closePage() != 0) {
            return 1;
        }
        // A full page without its end word continues only under an equal header; any other header
        // ends the section without its end word, which is refused.
        if (continued_ && !read.sameSection(page_.header)) {
            return closeSection();
        }
        continued_ = false;
        // alone_ is set only for exactly kHostHeader as the first line of a configuration. If
        // words follow it anyway, standsAlone turns false and the page must be full.
        alone_ = sectionStart_ && text == kHostHeader;
        sectionStart_ = false;
        page_ = Page();
        page_.line = number;
        page_.header = read;
        inPage_ = true;
        last_ = {number, text};
        return 0;
    }

    int word(int number, const std::string &text) {
        if (!inPage_) {
            return refuse({number, text}, kWordOutsideBlock);
        }
        // A word past XLD_KTB_PAGE_WORDS is refused at once rather than when the page closes.
        if (page_.words == XLD_KTB_PAGE_WORDS) {
            return refuse({number, text}, printed(kLongBlock, page_.line));
        }
        ++page_.words;
        page_.lastWord = text;
        last_ = {number, text};
        return 0;
    }

    xld_text_position *where_;
    std::string *reason_;
    int *err_;
    Page page_;
    bool inPage_ = false;
    bool alone_ = false;       // the open page is the host's lone header
    bool continued_ = false;   // the last page was full without its end word
    bool sectionStart_ = true; // the next line is the first of a configuration
    int markers_ = 0;          // marker lines seen
    xld_text_position last_;   // the last line taken
};

} // namespace

// Derived from the longest possible comset header: 15 prefix characters + 11 for the numbers and
// blanks + 9 for "KorvanPCI" + 5 for " 100M" = 40. A base-station header is at most 36 characters
// and a word 16.
int xld_ktb_longest_line() {
    size_t longestType = 0;
    for (const char *type : kCardTypes) {
        longestType = std::max(longestType, std::strlen(type));
    }
    size_t longestSpeed = 0;
    for (const char *speed : kSpeedTexts) {
        longestSpeed = std::max(longestSpeed, std::strlen(speed));
    }
    // "0x" and the digits of the comset, a blank, "0x" and the digits of the id, a blank.
    size_t numbers = 2 + kComsetDigits + 1 + 2 + kIdDigits + 1;
    return static_cast<int>(std::strlen(kComsetPrefix) + numbers + longestType + longestSpeed);
}

int xld_ktb_check_layout(const std::string &text, xld_text_position *where, std::string *reason, int *err) {
    LayoutCheck check(where, reason, err);
    xld_line_cursor cursor(text);
    std::string line;
    while (cursor.next(line)) {
        if (check.line(cursor.number(), withoutLineEnd(line)) != 0) {
            return 1;
        }
    }
    return check.finish();
}
