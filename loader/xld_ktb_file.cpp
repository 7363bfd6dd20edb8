/*
 * Reads a KTB file whole into a string, then checks it in two passes. The first pass parses each
 * section from XLD_SECTION_RAM to XLD_SECTION_NVM, and the second checks the line layout. The
 * first failure stops the check and leaves err, the reason and the position for the caller.
 */
#include "xld_ktb_file.h"

#include "xld_error.h"
#include "xld_ktb_layout.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

} // namespace

int xld_ktb_read_file(const char *path, std::string *text, std::string *reason, int *err) {
    errno = 0;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "rb"));
    struct stat info;
    int failure = 0;
    if (!file) {
        // errno is taken right after the failing fopen, before any later call can change it,
        // because strerror needs that value.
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
        // fread returns 0 both at the end of the file and on a read error; ferror tells the two
        // apart.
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
            // A parse error comes with its own err and position and no reason text, so the reason
            // is emptied.
            reason->clear();
            return 1;
        }
    }
    return xld_ktb_check_layout(text, where, reason, err);
}
