/*
 * Parses KTB text into load blocks: one block per header line, filled with the bytes of the
 * hexadecimal data lines that follow it. Each public reader first gets the whole text into a
 * string and hands it to parseGuarded, which turns an allocation failure into a memory error.
 * parseText skips to the chosen section and stops at the next section marker. It checks line ends,
 * applies each line through readLine, then enriches the list. The memory-read reader instead
 * builds one state request per header of the whole text. A parse appends blocks to the list and
 * never clears it.
 */
#include "xld_data.h"

#include "xld_error.h"
#include "xld_hex.h"
#include "xld_ktb_lines.h"

#include <korvan/ktbSections.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>

namespace {

// Initial capacity of the block list, reserved by xld_data_init.
const int kBlockStep = 20;
const char kBaseStationPrefix[] = "// INIT BASE STATION 0x";
const int kFlashFormatMarker = 112; // bytes 112 and 113 of a flash-format block are 0xAA
const uint8_t kFlashFormatByte = 0xAA;

bool isNvmMarker(const std::string &line) {
    return xld_starts_with(line, korvan::ktb::FLASH_NIOS_PREFIX) ||
           xld_starts_with(line, korvan::ktb::FLASH_NVM_PREFIX);
}

// Moves the cursor past the marker that opens the section; false when the text has none.
bool seekSection(xld_line_cursor &cursor, int section) {
    // The RAM section opens the text, so the cursor stays where it is.
    if (section == XLD_SECTION_RAM) {
        return true;
    }
    std::string line;
    while (cursor.next(line)) {
        if (section == XLD_SECTION_FLASH_RAM ? xld_starts_with(line, korvan::ktb::FLASH_RAM_PREFIX)
                                             : isNvmMarker(line)) {
            return true;
        }
    }
    return false;
}

bool endsSection(const std::string &line, int section) {
    // RAM ends at the flash RAM marker and flash RAM ends at either NVM marker; the NVM section
    // runs to the end of the text.
    if (section == XLD_SECTION_RAM) {
        return xld_starts_with(line, korvan::ktb::FLASH_RAM_PREFIX);
    }
    return section == XLD_SECTION_FLASH_RAM && isNvmMarker(line);
}

// A block named by a header line, for the card of that id.
xld_block headerBlock(const std::string &line, uint32_t id) {
    xld_block block;
    xld_copy_name(block.name, line);
    block.isPci = xld_header_is_pci(line);
    block.id = id;
    return block;
}

// A new block opened by a header line: name, isPci, id, comset and speed.
int openBlock(xld_data *list, const std::string &line, int *err) {
    uint32_t id = 0;
    uint32_t comset = 0;
    // Both the id and the comset must be read from the header, or no block is opened.
    if (xld_header_id(line, &id) != 0 || xld_header_comset(line, &comset) != 0) {
        *err = XLD_ERR_BAD_ID;
        return 1;
    }
    xld_block block = headerBlock(line, id);
    block.comset = comset;
    block.speed = xld_header_speed(line);
    list->blocks.push_back(std::move(block));
    return 0;
}

void addFlashFormatBlock(xld_data *list, const std::string &line, uint32_t id) {
    xld_block block = headerBlock(line, id);
    block.isFlashFormat = 1;
    // A flash-format block is 128 zero bytes apart from bytes 112 and 113; it takes no data lines
    // of its own, and enrichment skips it.
    block.data.assign(XLD_FLASH_FORMAT_LENGTH, 0);
    block.data[kFlashFormatMarker] = kFlashFormatByte;
    block.data[kFlashFormatMarker + 1] = kFlashFormatByte;
    list->blocks.push_back(std::move(block));
}

// Appends the bytes of a data line to the last block; a line with an odd number of
// digits, or with a pair that is not hexadecimal, is a formatting error.
int appendDataLine(xld_data *list, std::string line, int *err) {
    // Only a trailing '\n' is dropped before the digits are counted.
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    // Data before any header has no block to go to, so it is a format error.
    if (line.size() % 2 != 0 || list->blocks.empty()) {
        *err = XLD_ERR_BAD_FORMAT;
        return 1;
    }
    std::vector<uint8_t> &data = list->blocks.back().data;
    for (size_t i = 0; i < line.size(); i += 2) {
        int high = xld_hex_value(line[i]);
        int low = xld_hex_value(line[i + 1]);
        if (high < 0 || low < 0) {
            *err = XLD_ERR_BAD_FORMAT;
            return 1;
        }
        data.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return 0;
}

// Classifies one line of the section and applies it. lastFlashId tracks the card of the
// last flash-format block inserted in the NVM section.
int readLine(xld_data *list, const std::string &line, int lineNumber, int section, uint32_t *lastFlashId,
             int *err) {
    // In the NVM section, a base-station header for a card other than the last one met inserts a
    // flash-format block before the header's own block; the line then goes on to be read like any
    // other. Only repeats in a row are skipped: ids A, B, A insert three blocks.
    if (section == XLD_SECTION_NVM && xld_starts_with(line, kBaseStationPrefix)) {
        uint32_t id = 0;
        if (xld_header_id(line, &id) != 0) {
            *err = XLD_ERR_BAD_ID;
            return 1;
        }
        if (id != *lastFlashId) {
            addFlashFormatBlock(list, line, id);
            *lastFlashId = id;
        }
    }
    // Bad comments are checked before headers, so such a line fails even if it would read as a
    // header.
    if (xld_is_bad_comment(line)) {
        xld_report_bad_comment(lineNumber);
        *err = XLD_ERR_BAD_FORMAT;
        return 1;
    }
    if (xld_is_header(line)) {
        return openBlock(list, line, err);
    }
    // Any other line is taken as data for the last block.
    return appendDataLine(list, line, err);
}

void blame(xld_text_position *where, const xld_line_cursor &cursor, std::string line) {
    if (where == nullptr) {
        return;
    }
    // The blamed text is stored without its line end, and cursor.number() names the line just
    // read, which is the one that failed.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    where->line = cursor.number();
    where->text = std::move(line);
}

int parseText(xld_data *list, const std::string &text, int *err, int section, xld_text_position *where) {
    xld_line_cursor cursor(text);
    // A text without the section's marker reads as an empty section: success, with no block added
    // and no enrichment.
    if (!seekSection(cursor, section)) {
        return 0;
    }
    xld_line_ends lineEnds;
    uint32_t lastFlashId = 0;
    bool first = true;
    std::string line;
    while (cursor.next(line)) {
        if (endsSection(line, section)) {
            break;
        }
        if (first) {
            // The line end is checked on the first line of the section only; every line, the first
            // included, is then normalised.
            if (lineEnds.checkFirst(line, err) != 0) {
                blame(where, cursor, line);
                return 1;
            }
            first = false;
        }
        lineEnds.normalise(line);
        if (readLine(list, line, cursor.number(), section, &lastFlashId, err) != 0) {
            blame(where, cursor, line);
            // On a bad id the blocks read so far are still enriched, so they carry their rank,
            // count and ids; other failures leave them as read.
            if (*err == XLD_ERR_BAD_ID) {
                xld_data_enrich(list);
            }
            return 1;
        }
    }
    xld_data_enrich(list);
    return 0;
}

int parseGuarded(xld_data *list, const std::string &text, int *err, int section,
                 xld_text_position *where = nullptr) {
    if (list == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    // Only std::bad_alloc is caught, and it becomes XLD_ERR_MEMORY.
    try {
        return parseText(list, text, err, section, where);
    } catch (const std::bad_alloc &) {
        *err = XLD_ERR_MEMORY;
        return 1;
    }
}

int readFile(const char *path, std::string *text, int *err) {
    // Binary mode keeps any '\r' in the text, so the line-end check sees the file as written.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *err = XLD_ERR_OPEN_FILE;
        return 1;
    }
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return 0;
}

void addMemoryReadRequest(xld_data *list, const std::string &line, uint32_t id) {
    xld_block block = headerBlock(line, id);
    xld_fill_read_request(&block, XLD_READ_STATE);
    list->blocks.push_back(std::move(block));
}

int parseMemoryReads(xld_data *list, const std::string &text, int *err, xld_text_position *where) {
    xld_line_cursor cursor(text);
    xld_line_ends lineEnds;
    bool first = true;
    std::string line;
    while (cursor.next(line)) {
        if (first) {
            if (lineEnds.checkFirst(line, err) != 0) {
                blame(where, cursor, line);
                return 1;
            }
            first = false;
        }
        lineEnds.normalise(line);
        if (xld_is_bad_comment(line)) {
            xld_report_bad_comment(cursor.number());
            blame(where, cursor, line);
            *err = XLD_ERR_BAD_FORMAT;
            return 1;
        }
        // Data lines are skipped; only the header's name, PCI flag and id go into a request.
        if (!xld_is_header(line)) {
            continue;
        }
        uint32_t id = 0;
        if (xld_header_id(line, &id) != 0) {
            blame(where, cursor, line);
            *err = XLD_ERR_BAD_ID;
            return 1;
        }
        // These request blocks are not enriched, so index, count, comsetMask and the ids stay 0.
        addMemoryReadRequest(list, line, id);
    }
    return 0;
}

} // namespace

int xld_data_init(xld_data *list, int *err) {
    if (list == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    try {
        list->blocks.clear();
        // Clearing keeps any capacity; reserve only makes room for 20 blocks up front.
        list->blocks.reserve(kBlockStep);
    } catch (const std::bad_alloc &) {
        *err = XLD_ERR_MEMORY;
        return 1;
    }
    return 0;
}

void xld_data_free(xld_data *list) {
    if (list != nullptr) {
        // Swapping with an empty vector releases the capacity, which clear would keep.
        std::vector<xld_block>().swap(list->blocks);
    }
}

int xld_data_parse_file(xld_data *list, const char *path, int *err, int section) {
    std::string text;
    if (readFile(path, &text, err) != 0) {
        return 1;
    }
    return parseGuarded(list, text, err, section);
}

int xld_data_parse_buffer(xld_data *list, const char *text, int size, int *err, int section) {
    // A negative size is reported with the same code as a null text.
    if (text == nullptr || size < 0) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    return parseGuarded(list, std::string(text, static_cast<size_t>(size)), err, section);
}

int xld_data_parse(xld_data *list, FILE *file, int *err, int section) {
    if (file == nullptr) {
        *err = XLD_ERR_OPEN_FILE;
        return 1;
    }
    std::string text;
    char chunk[4096];
    size_t got = 0;
    // The stream is read from its current position until fread returns 0.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    return parseGuarded(list, text, err, section);
}

int xld_data_parse_for_mm_read(xld_data *list, const char *path, int *err) {
    std::string text;
    if (readFile(path, &text, err) != 0) {
        return 1;
    }
    return xld_data_parse_for_mm_read_text(list, text, err, nullptr);
}

int xld_data_parse_text(xld_data *list, const std::string &text, int *err, int section,
                        xld_text_position *where) {
    return parseGuarded(list, text, err, section, where);
}

int xld_data_parse_for_mm_read_text(xld_data *list, const std::string &text, int *err,
                                    xld_text_position *where) {
    if (list == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    try {
        return parseMemoryReads(list, text, err, where);
    } catch (const std::bad_alloc &) {
        *err = XLD_ERR_MEMORY;
        return 1;
    }
}

void xld_fill_read_request(xld_block *block, uint8_t selector) {
    block->data.assign(XLD_MM_REQUEST_LENGTH, 0);
    // Bytes 1 and 4 make the head word 0x0007000004000000, and byte 9 puts the selector in the
    // second byte of the second word, for example 0x0004000000000000 for a state read; bytes 16 to
    // 31 stay zero.
    block->data[1] = 7; // head word 0x0007000004000000
    block->data[4] = 4;
    block->data[9] = selector; // second word: what the card reports
}

xld_block *searchForBlock(xld_data *list, uint32_t id) {
    if (list == nullptr) {
        return nullptr;
    }
    // Matching is on id only, so a card's first block is returned even if it is a flash-format
    // block.
    for (xld_block &block : list->blocks) {
        if (block.id == id) {
            return &block;
        }
    }
    return nullptr;
}

int xld_block_init(xld_block *block, int size, int *err) {
    if (block == nullptr || size < 0) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    try {
        *block = xld_block();
        block->data.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc &) {
        *err = XLD_ERR_MEMORY;
        return 1;
    }
    return 0;
}

void xld_block_free(xld_block *block, int *err) {
    if (block == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return;
    }
    // Only the payload is released; the other fields keep their values.
    std::vector<uint8_t>().swap(block->data);
}
