#pragma once
// Every file of one run, rendered before the first is written. A run either writes all of
// its outputs or none: the folders are checked first, so a folder that cannot be created or
// written stops the run before any file is touched.
#include "model/FileHelpers.h"
#include "model/FolderLock.h"

#include <string>
#include <vector>

namespace mwr {

// The heading of an application's setup folder that cannot be made: the check's own message,
// which names the application, the folder and the reason, follows as the error's cause.
extern const char* const APP_FOLDER_FAILURE;

class OutputSet {
public:
    // A folder to create when missing; owner names what it is for, as "application APP1".
    // With a heading, a folder that fails the check is reported by the heading, the check's
    // message following as the cause.
    void addDirectory(const std::string& path, const std::string& owner, const char* heading = nullptr);
    // A file to write (replacing an older one) once every folder was checked.
    void addFile(const std::string& path, std::string text, const std::string& owner);
    // A file whose text writer produces while it is written, for texts too large to hold
    // whole. Its folder must already exist. It is written before any other file, to a
    // temporary beside it, and takes its place with the others: a writer that throws leaves
    // every file as it was.
    void addStreamedFile(const std::string& path, FileWriter writer, const std::string& owner);

    // Checks that every folder exists or can be created and can be written, then, holding the
    // lock of the folders it writes into (FolderLocks: a second run writing there waits for
    // this one), creates the folders and writes the files. A folder to create that fails the check throws the text
    // "Error - cannot write in the folder " + folder + " for the " + owner + " : " + reason,
    // a file whose folder fails it "Error - cannot write the file " + path, before anything
    // is created or written.
    void write() const;

private:
    struct Directory {
        std::string path;
        std::string owner;
        const char* heading;
    };
    struct File {
        std::string path;
        std::string text;
        std::string owner;
        FileWriter writer; // set for a streamed file, whose text stays empty
    };

    class FolderCheck;

    void check() const;
    std::vector<FolderLocks::Folder> lockedFolders() const;
    std::vector<std::string> writeStreamedTemporaries() const;

    std::vector<Directory> d_directories;
    std::vector<File> d_files;
};

// The folder a path lies in: "." for a bare name; trailing separators are ignored.
std::string parentFolder(const std::string& path);

} // namespace mwr
