// The KTB file of an operation, read once and checked whole before anything is sent: a
// file that cannot be read, holds nothing, or departs from the KTB layout (a line the
// format never writes, a block of the wrong size, a section without its end word, a file
// cut in the middle of a block) is refused with the reason and the line to blame.
#ifndef XLD_KTB_FILE_H
#define XLD_KTB_FILE_H

#include "xld_data.h"

#include <string>

// Reads the whole file. 0, or 1 with err 5 and the system's reason (a folder, a file that
// cannot be opened or read).
int xld_ktb_read_file(const char *path, std::string *text, std::string *reason, int *err);

// Checks the three sections of a KTB text: each reads without a formatting error, and the
// whole text keeps the KTB layout (xld_ktb_layout.h). 0, or 1 with err 6 or 7 and the line
// to blame in `where` (line 0 when no line is to blame) and the reason in `reason`.
int xld_ktb_check_whole(const std::string &text, xld_text_position *where, std::string *reason, int *err);

#endif
