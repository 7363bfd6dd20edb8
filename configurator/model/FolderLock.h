#pragma once
// A run's hold on the folders it writes into: two runs writing into one folder write one after
// the other, so the folder ends with the files of one run, never some of each. A folder's lock
// is an flock on the file ".korvan_meshwright.lock" in it, made when the lock is taken and
// removed before it is let go: the folder keeps no trace of it between runs.
#include <chrono>
#include <string>
#include <vector>

namespace mwr {

// How long a run waits for another one to finish writing into a folder they share.
extern const std::chrono::seconds FOLDER_LOCK_WAIT;

class FolderLocks {
public:
    struct Folder {
        std::string path;
        std::string owner; // what the run writes there, as "application APP1"
    };

    // Takes the lock of each folder, once however often it is named, in the order of their
    // real paths, the same in every run, so two runs never each hold a lock the other waits
    // for. A folder another run holds is waited for, all of them within `wait`; past it, or
    // when the lock file cannot be made, throws cannotWriteFolderMessage (FileHelpers.h) with
    // the reason. The folders must exist.
    FolderLocks(const std::vector<Folder>& folders, std::chrono::milliseconds wait);
    // Lets every lock go.
    ~FolderLocks();
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

private:
    struct Held {
        std::string lockFile;
        int fd;
    };
    void release();

    std::vector<Held> d_held;
};

} // namespace mwr
