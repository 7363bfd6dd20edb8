// Line-level rules of the KTB text shared by the block reader and the memory-read list:
// walking lines of any length, the first-line and line-end rule, the comment rule and
// the numbers read from a header line.
#ifndef XLD_KTB_LINES_H
#define XLD_KTB_LINES_H

#include <cstdint>
#include <string>

// Walks a text line by line; each line keeps its line end. Lines are numbered from 1.
class xld_line_cursor {
public:
    explicit xld_line_cursor(const std::string &text) : text_(text) {}
    bool next(std::string &line);
    int number() const { return number_; }

private:
    const std::string &text_;
    size_t pos_ = 0;
    int number_ = 0;
};

// Line-end mode of a section, fixed by its first line.
class xld_line_ends {
public:
    // Checks the first line of a section: it must be a base-station header ending in LF
    // or CRLF. 0 success, 1 with err 7.
    int checkFirst(const std::string &line, int *err);
    // Turns a CRLF line end into a single line feed when the section uses CRLF.
    void normalise(std::string &line) const;

private:
    bool crlf_ = false;
};

bool xld_starts_with(const std::string &line, const char *prefix);

// Header kinds.
bool xld_is_header(const std::string &line);      // "// "
bool xld_is_bad_comment(const std::string &line); // "//" not followed by a blank
void xld_report_bad_comment(int lineNumber);

// The hexadecimal number starting at a character position of a header: blanks skipped,
// "0x" allowed, 0 when there are no digits. 1 when it overflows 32 bits.
int xld_header_number(const std::string &line, size_t position, uint32_t *value);

int xld_header_id(const std::string &line, uint32_t *id);
int xld_header_comset(const std::string &line, uint32_t *comset);
int16_t xld_header_speed(const std::string &line);
uint8_t xld_header_is_pci(const std::string &line);

// Copies the first 50 characters of the header into a block name.
void xld_copy_name(char *name, const std::string &line);

#endif
