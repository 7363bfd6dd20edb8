/*
 * Reads whole files, replaces files through a temporary file that is renamed over the target, and
 * prepares directories. writeFullFile is writeTemporaryFile followed by moveIntoPlace, and callers
 * may run the two halves apart. Write failures are thrown as mwr_text_exception naming the path.
 */
#include "model/FileHelpers.h"
#include "model/Exceptions.h"
#include "model/RewriteBuffer.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace mwr {

namespace {
const char* const CANNOT_WRITE = "Error - cannot write the file ";
const char* const CANNOT_CREATE_DIR = "Error while creating the directory for the specific app";
const char* const CANNOT_WRITE_FOLDER = "Error - cannot write in the folder ";
const char* const FOR_THE = " for the ";
const char* const REASON_SEPARATOR = " : ";
} // namespace

std::string readFullFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file and an empty file give the same result.
    if (!in)
        return std::string();
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string cannotWriteFileMessage(const std::string& path) { return CANNOT_WRITE + path; }

std::string cannotWriteFolderMessage(const std::string& folder, const std::string& owner,
                                     const std::string& reason) {
    return CANNOT_WRITE_FOLDER + folder + FOR_THE + owner + REASON_SEPARATOR + reason;
}

void writeFullFile(const std::string& path, const std::string& text) {
    const std::string temporary = writeTemporaryFile(path, [&](std::ostream& out) { out << text; });
    // An empty name means there is no temporary to move, so the target is left untouched.
    if (!temporary.empty())
        moveIntoPlace(temporary, path);
}

std::string writeTemporaryFile(const std::string& path, const FileWriter& writer) {
    RewriteBuffer buffer(path);
    std::ostream out(&buffer);
    try {
        writer(out);
    } catch (...) {
        // The temporary is abandoned before the error goes on, so nothing is left beside the
        // target.
        buffer.abandon();
        throw;
    }
    // When finish() returns false, an empty name is returned.
    return buffer.finish() ? buffer.temporary() : std::string();
}

void moveIntoPlace(const std::string& temporary, const std::string& path) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // After a failed rename the temporary is removed, so it does not stay next to the target;
        // the error names the target path.
        std::remove(temporary.c_str());
        throw mwr_text_exception(cannotWriteFileMessage(path));
    }
}

bool isDirExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeDir(const std::string& path) {
    // A failed mkdir is not an error by itself: a directory that already existed passes the check
    // below. Only a path that is still no directory throws, and created tells whether this call
    // made it.
    bool created = mkdir(path.c_str(), 0777) == 0;
    if (!isDirExists(path))
        throw mwr_text_exception(CANNOT_CREATE_DIR);
    return created;
}

std::string addSlashAtTheEnd(const std::string& path) {
    // "out" becomes "out/", while "out/", "out\" and "" come back unchanged.
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return path;
    return path + "/";
}

} // namespace mwr
