// The layout of a KTB file, checked line by line before anything is sent: only the lines
// the format writes (the two marker lines, base-station and comset headers of a card id
// the configurator gives, words of 16 hexadecimal digits), every header followed by a page
// of exactly 116 words, and the last page of every section ending with its end word.
#ifndef XLD_KTB_LAYOUT_H
#define XLD_KTB_LAYOUT_H

#include "xld_data.h"

#include <string>

// Word lines under every header of a KTB file.
constexpr int XLD_KTB_PAGE_WORDS = 116;

// The longest line the format writes, without its line end: a comset header with a
// two-digit comset, a three-digit card id, the longest card type and a speed.
int xld_ktb_longest_line();

// 0, or 1 with err 6 (a header naming a card id the configurator never gives) or 7 (any
// other departure from the layout), the line to blame in `where` and the reason in
// `reason`.
int xld_ktb_check_layout(const std::string &text, xld_text_position *where, std::string *reason, int *err);

#endif
