#include "xld_ktb_file.h"

#include "xld_error.h"
#include "xld_ktb_lines.h"

#include <korvan/ktbSections.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kCutInWord[] = "the block ends in the middle of a word";
const char kCutInBlock[] = "the file ends in the middle of the block opened at line %d";

const char kInitPrefix[] = "// INIT ";
const char kBaseStationPrefix[] = "// INIT BASE STATION";
const char kBaseStationEnd[] = "0000000000000002";
const char kComsetEnd[] = "0000000000000003";
const size_t kWordDigits = 16;

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

std::string withoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// The block being walked by the completeness scan: its header and its data so far.
struct OpenBlock {
    bool present = false;
    int headerLine = 0;
    std::string header;
    size_t digits = 0;
    std::string lastWord; // the last whole word's digits
    xld_text_position lastLine;
};

bool isMarker(const std::string &line) {
    return xld_starts_with(line, korvan::ktb::FLASH_RAM_PREFIX) ||
           xld_starts_with(line, korvan::ktb::FLASH_NIOS_PREFIX) ||
           xld_starts_with(line, korvan::ktb::FLASH_NVM_PREFIX);
}

// A configuration block always ends with its end word; any other header (a note) may
// stand alone.
bool endsProperly(const OpenBlock &block) {
    if (!xld_starts_with(block.header, kInitPrefix)) {
        return true;
    }
    const char *endWord = xld_starts_with(block.header, kBaseStationPrefix) ? kBaseStationEnd : kComsetEnd;
    return block.digits > 0 && block.lastWord == endWord;
}

std::string format(const char *pattern, int number) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

int refuse(const xld_text_position &at, const std::string &why, xld_text_position *where, std::string *reason,
           int *err) {
    *where = at;
    *reason = why;
    *err = XLD_ERR_BAD_FORMAT;
    return 1;
}

// Walks every line of the text; a block closed by the next header must hold whole
// words, and the last block of the text must be complete.
int checkComplete(const std::string &text, xld_text_position *where, std::string *reason, int *err) {
    xld_line_cursor cursor(text);
    OpenBlock block;
    std::string line;
    while (cursor.next(line)) {
        line = withoutLineEnd(line);
        if (xld_is_header(line)) {
            if (block.digits % kWordDigits != 0) {
                return refuse(block.lastLine, kCutInWord, where, reason, err);
            }
            block = OpenBlock();
            if (!isMarker(line)) {
                block.present = true;
                block.headerLine = cursor.number();
                block.header = line;
                block.lastLine = {cursor.number(), line};
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        block.digits += line.size();
        std::string tail = block.lastWord + line;
        block.lastWord = tail.size() >= kWordDigits ? tail.substr(tail.size() - kWordDigits) : tail;
        block.lastLine = {cursor.number(), line};
    }
    if (block.digits % kWordDigits != 0) {
        return refuse(block.lastLine, kCutInWord, where, reason, err);
    }
    if (block.present && !endsProperly(block)) {
        return refuse(block.lastLine, format(kCutInBlock, block.headerLine), where, reason, err);
    }
    return 0;
}

} // namespace

int xld_ktb_read_file(const char *path, std::string *text, std::string *reason, int *err) {
    errno = 0;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "rb"));
    struct stat info;
    int failure = 0;
    if (!file) {
        failure = errno;
    } else if (fstat(fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
        failure = EISDIR;
    } else {
        char chunk[65536];
        size_t got = 0;
        text->clear();
        while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
            text->append(chunk, got);
        }
        failure = std::ferror(file.get()) ? errno : 0;
    }
    if (failure != 0) {
        *reason = std::strerror(failure);
        *err = XLD_ERR_OPEN_FILE;
        return 1;
    }
    return 0;
}

int xld_ktb_check_whole(const std::string &text, xld_text_position *where, std::string *reason, int *err) {
    for (int section = XLD_SECTION_RAM; section <= XLD_SECTION_NVM; ++section) {
        xld_data blocks;
        if (xld_data_parse_text(&blocks, text, err, section, where) != 0) {
            reason->clear();
            return 1;
        }
    }
    return checkComplete(text, where, reason, err);
}
