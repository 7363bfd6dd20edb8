#include "model/OutputSet.h"

#include "model/Exceptions.h"
#include "model/FileHelpers.h"
#include "model/FolderLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>

namespace mwr {

namespace {

std::string withoutTrailingSeparators(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\'))
        trimmed.pop_back();
    return trimmed;
}

// Why the folder cannot take new entries, or an empty text when it can.
std::string folderProblem(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return std::strerror(ENOTDIR);
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return std::string();
}

// The temporaries from the first on; an empty name stands for no temporary.
void removeTemporaries(const std::vector<std::string>& temporaries, size_t first) {
    for (size_t i = first; i < temporaries.size(); ++i)
        if (!temporaries[i].empty())
            std::remove(temporaries[i].c_str());
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}
} // namespace

std::string parentFolder(const std::string& path) {
    const std::string trimmed = withoutTrailingSeparators(path);
    const size_t slash = trimmed.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return trimmed.substr(0, slash);
}

const char* const APP_FOLDER_FAILURE = "Error while creating the directory for the specific app";

void OutputSet::addDirectory(const std::string& path, const std::string& owner, const char* heading) {
    d_directories.push_back({withoutTrailingSeparators(path), owner, heading});
}

void OutputSet::addFile(const std::string& path, std::string text, const std::string& owner) {
    d_files.push_back({path, std::move(text), owner, FileWriter()});
}

void OutputSet::addStreamedFile(const std::string& path, FileWriter writer, const std::string& owner) {
    d_files.push_back({path, std::string(), owner, std::move(writer)});
}

// The folders of one check: those the run plans to create, and those already found fit, so
// that each folder is looked at once however many files go into it.
class OutputSet::FolderCheck {
public:
    explicit FolderCheck(const std::vector<Directory>& directories) {
        for (const Directory& directory : directories)
            planned_.insert(directory.path);
    }

    bool isPlanned(const std::string& folder) const {
        return planned_.count(withoutTrailingSeparators(folder)) != 0;
    }

    // A folder that exists must be writable; a missing one must be planned, its own parent
    // passing the same check.
    void check(const std::string& folder, const std::string& owner) {
        const std::string trimmed = withoutTrailingSeparators(folder);
        if (fit_.count(trimmed) != 0)
            return;
        if (!exists(trimmed) && planned_.count(trimmed) != 0) {
            check(parentFolder(trimmed), owner);
        } else {
            const std::string problem = folderProblem(trimmed);
            if (!problem.empty())
                throw mwr_text_exception(cannotWriteFolderMessage(trimmed, owner, problem));
        }
        fit_.insert(trimmed);
    }

    // Whether the folder can take a file, without naming why not.
    bool canTakeFiles(const std::string& folder) {
        const std::string trimmed = withoutTrailingSeparators(folder);
        if (fit_.count(trimmed) != 0)
            return true;
        if (!folderProblem(trimmed).empty())
            return false;
        fit_.insert(trimmed);
        return true;
    }

private:
    std::unordered_set<std::string> planned_;
    std::unordered_set<std::string> fit_;
};

void OutputSet::check() const {
    FolderCheck folders(d_directories);
    for (const Directory& directory : d_directories) {
        try {
            folders.check(exists(directory.path) ? directory.path : parentFolder(directory.path),
                          directory.owner);
        } catch (const mwr_exception& error) {
            if (directory.heading == nullptr)
                throw;
            mwr_text_exception headed(directory.heading);
            headed.cause = error.toString();
            throw headed;
        }
    }
    for (const File& file : d_files) {
        const std::string folder = parentFolder(file.path);
        if (folders.isPlanned(folder))
            folders.check(folder, file.owner);
        else if (!folders.canTakeFiles(folder))
            throw mwr_text_exception(cannotWriteFileMessage(file.path));
        // A folder in the file's place would refuse the file once others were written.
        if (isDirExists(file.path))
            throw mwr_text_exception(cannotWriteFileMessage(file.path));
    }
}

// The temporaries of the streamed files, in file order, an empty name for a file that
// already holds its text; one that fails removes the others.
std::vector<std::string> OutputSet::writeStreamedTemporaries() const {
    std::vector<std::string> temporaries;
    try {
        for (const File& file : d_files)
            if (file.writer)
                temporaries.push_back(writeTemporaryFile(file.path, file.writer));
    } catch (...) {
        removeTemporaries(temporaries, 0);
        throw;
    }
    return temporaries;
}

// The folders this run's locks are taken in: the one each file goes into, or for a folder the
// run makes, the first folder above it that the run does not make (it exists once the check
// passed). They follow from the run's own paths, not from what exists yet, so two runs
// writing into one folder take one lock even when one of them made the folder meanwhile.
std::vector<FolderLocks::Folder> OutputSet::lockedFolders() const {
    const FolderCheck folders(d_directories);
    auto madeBefore = [&folders](std::string folder) {
        while (folders.isPlanned(folder)) {
            const std::string above = parentFolder(folder);
            if (above == folder)
                break;
            folder = above;
        }
        return folder;
    };
    std::vector<FolderLocks::Folder> locked;
    for (const Directory& directory : d_directories)
        locked.push_back({madeBefore(directory.path), directory.owner});
    for (const File& file : d_files)
        locked.push_back({madeBefore(parentFolder(file.path)), file.owner});
    return locked;
}

void OutputSet::write() const {
    check();
    // Held until every file is in place: another run writing into these folders waits.
    const FolderLocks locks(lockedFolders(), FOLDER_LOCK_WAIT);
    const std::vector<std::string> temporaries = writeStreamedTemporaries();
    size_t moved = 0;
    try {
        std::unordered_set<std::string> made;
        for (const Directory& directory : d_directories)
            if (made.insert(directory.path).second)
                makeDir(directory.path);
        for (const File& file : d_files) {
            if (!file.writer) {
                writeFullFile(file.path, file.text);
                continue;
            }
            const std::string& temporary = temporaries[moved++];
            if (!temporary.empty())
                moveIntoPlace(temporary, file.path);
        }
    } catch (...) {
        removeTemporaries(temporaries, moved);
        throw;
    }
}

} // namespace mwr
