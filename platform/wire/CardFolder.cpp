/*
 * Makes the card folder and decides whether it can be trusted. makeTrustedFolder creates the
 * folder owner-only when it is missing, then runs the same checks as untrustedFolder, which
 * returns the text of the first failed check or none.
 */
#include "wire/CardFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace korvan::wire {

namespace {
const char *const kFolder = "card folder ";
const char *const kIsLink = " is a symbolic link";
const char *const kNotFolder = " is not a folder";
const char *const kOtherOwner = " belongs to another user";
const char *const kOpenToOthers = " is open to group or others (its mode must be 0700)";
const char *const kCannotCreate = "cannot create card folder ";
constexpr mode_t kOwnerOnly = 0700;
} // namespace

std::optional<std::string> untrustedFolder(const std::string &path) {
    struct stat status {};
    // lstat, not stat, so a symbolic link is seen as itself rather than followed. A missing folder
    // counts as no refusal.
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::nullopt
                               : std::optional<std::string>(kFolder + path + ": " + std::strerror(errno));
    if (S_ISLNK(status.st_mode))
        return kFolder + path + kIsLink;
    if (!S_ISDIR(status.st_mode))
        return kFolder + path + kNotFolder;
    if (status.st_uid != ::geteuid())
        return kFolder + path + kOtherOwner;
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return kFolder + path + kOpenToOthers;
    return std::nullopt;
}

std::optional<std::string> makeTrustedFolder(const std::string &path) {
    // EEXIST falls through to the checks, so a folder someone else made first is still refused.
    if (::mkdir(path.c_str(), kOwnerOnly) != 0 && errno != EEXIST)
        return kCannotCreate + path + ": " + std::strerror(errno);
    return untrustedFolder(path);
}

} // namespace korvan::wire
