#include "model/TemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace mwr {

namespace {
const char* const TEMPORARY_MARK = ".tmp.";
// Names taken by others (a run killed while writing left its temporary, a process of another
// host sharing the folder had the same number) are passed over; this many tries is plenty.
const int NAME_TRIES = 100;

// The process's own tail for its next temporary: its number and a count, in hexadecimal.
std::string nextTail() {
    static std::atomic<unsigned long> count{0};
    char tail[64];
    std::snprintf(tail, sizeof tail, "%lx.%lx", static_cast<unsigned long>(getpid()), count++);
    return tail;
}
} // namespace

std::string createTemporaryBeside(const std::string& path) {
    for (int tries = 0; tries < NAME_TRIES; ++tries) {
        const std::string name = path + TEMPORARY_MARK + nextTail();
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST)
            return std::string();
    }
    errno = EEXIST;
    return std::string();
}

} // namespace mwr
