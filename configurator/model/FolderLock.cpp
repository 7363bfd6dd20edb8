#include "model/FolderLock.h"

#include "model/Exceptions.h"
#include "model/FileHelpers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace mwr {

const std::chrono::seconds FOLDER_LOCK_WAIT(60);

namespace {
const char* const LOCK_FILE_NAME = "/.korvan_meshwright.lock";
const char* const HELD_ELSEWHERE = "another korvan_meshwright run is writing in it (waited ";
// How often a held lock is tried again while waiting for it.
const std::chrono::milliseconds RETRY_PAUSE(20);

using Clock = std::chrono::steady_clock;

// The folder's real path, by which runs naming it differently ("out", "./out/", its absolute
// path) take its lock in the same order; the path as given when it has none.
std::string realFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    return realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
}

// 0 once the lock is taken, EWOULDBLOCK when another run still held it at the deadline, the
// system's error number when the lock cannot be had at all.
int lockBefore(int fd, Clock::time_point deadline) {
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        const int reason = errno;
        if (reason != EWOULDBLOCK && reason != EINTR)
            return reason;
        if (Clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(RETRY_PAUSE);
    }
}

// Whether fd is still the file linked at path: a run letting its lock go removes the file
// first, and a run that waited on that file must then take the lock of the new one.
bool isLinkedAt(int fd, const std::string& path) {
    struct stat held {};
    struct stat linked {};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &linked) == 0 && held.st_dev == linked.st_dev &&
           held.st_ino == linked.st_ino;
}

// The wait in whole seconds when it is some, else in milliseconds.
std::string waitedReason(std::chrono::milliseconds wait) {
    const bool seconds = wait.count() % 1000 == 0;
    return HELD_ELSEWHERE + std::to_string(seconds ? wait.count() / 1000 : wait.count()) +
           (seconds ? " s)" : " ms)");
}

// The descriptor holding the lock of the folder.
int takeLock(const std::string& folder, const FolderLocks::Folder& named, Clock::time_point deadline,
             std::chrono::milliseconds wait) {
    const std::string lockFile = folder + LOCK_FILE_NAME;
    // Read access is enough to lock: a lock file another user's run made can be locked too.
    for (;;) {
        const int fd = open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw mwr_text_exception(cannotWriteFolderMessage(named.path, named.owner, std::strerror(errno)));
        const int reason = lockBefore(fd, deadline);
        if (reason != 0) {
            close(fd);
            throw mwr_text_exception(cannotWriteFolderMessage(
                named.path, named.owner, reason == EWOULDBLOCK ? waitedReason(wait) : std::strerror(reason)));
        }
        if (isLinkedAt(fd, lockFile))
            return fd;
        close(fd);
    }
}
} // namespace

FolderLocks::FolderLocks(const std::vector<Folder>& folders, std::chrono::milliseconds wait) {
    // By real path: each folder once, in one order.
    std::map<std::string, const Folder*> byRealPath;
    for (const Folder& folder : folders)
        byRealPath.emplace(realFolder(folder.path), &folder);
    const Clock::time_point deadline = Clock::now() + wait;
    try {
        for (const auto& [real, named] : byRealPath)
            d_held.push_back({real + LOCK_FILE_NAME, takeLock(real, *named, deadline, wait)});
    } catch (...) {
        release();
        throw;
    }
}

FolderLocks::~FolderLocks() { release(); }

// The lock file goes while the lock is held, so no run ever holds the lock of a file that
// another run has just made anew.
void FolderLocks::release() {
    for (auto held = d_held.rbegin(); held != d_held.rend(); ++held) {
        unlink(held->lockFile.c_str());
        close(held->fd);
    }
    d_held.clear();
}

} // namespace mwr
