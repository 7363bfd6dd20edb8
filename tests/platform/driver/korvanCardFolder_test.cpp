// Only its owner reaches a virtual card: the card and the driver refuse a card folder that
// another user could have made or can change.
#include "VcardProcess_helpers.h"

#include "korvan/korvan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace korvan::test {
namespace {

// Owner and group for the "another user's" case. That case runs only as root, whose uid 0 differs
// from this one, so the folder ends up owned by someone other than the test.
constexpr uid_t kNobody = 65534;
// Shared by four cases with modes 0770, 0703, 0740 and 0701. Each grants group or others at least
// one bit, be it write, read or only execute, and every one of them must give this same reason.
const char *const kOpenToOthers = " is open to group or others (its mode must be 0700)";

// One way to make a folder the card must refuse. make builds it under base and reports its path
// through folder; reason is the text that both the card and the driver append after "card folder
// <path>".
struct UnsafeFolder {
    const char *name;
    std::function<bool(const std::string &base, std::string &folder)> make; // false: skip
    const char *reason;
};

bool makeFolder(const std::string &path, mode_t mode) {
    // mkdir's mode is narrowed by the umask, so chmod then sets the exact bits. With umask 022,
    // for example, mkdir alone could never yield 0770.
    return ::mkdir(path.c_str(), 0700) == 0 && ::chmod(path.c_str(), mode) == 0;
}

const std::vector<UnsafeFolder> &unsafeFolders() {
    static const std::vector<UnsafeFolder> cases = {
        {"symbolic link",
         [](const std::string &base, std::string &folder) {
             folder = base + "/link";
             return makeFolder(base + "/real", 0700) &&
                    ::symlink((base + "/real").c_str(), folder.c_str()) == 0;
         },
         " is a symbolic link"},
        {"group-writable",
         [](const std::string &base, std::string &folder) {
             folder = base + "/group";
             return makeFolder(folder, 0770);
         },
         kOpenToOthers},
        {"writable by others",
         [](const std::string &base, std::string &folder) {
             folder = base + "/others";
             return makeFolder(folder, 0703);
         },
         kOpenToOthers},
        {"group-readable",
         [](const std::string &base, std::string &folder) {
             folder = base + "/groupread";
             return makeFolder(folder, 0740);
         },
         kOpenToOthers},
        {"enterable by others",
         [](const std::string &base, std::string &folder) {
             folder = base + "/othersenter";
             return makeFolder(folder, 0701);
         },
         kOpenToOthers},
        {"another user's",
         [](const std::string &base, std::string &folder) {
             folder = base + "/theirs";
             // chown to another uid needs root, so geteuid() is checked first; for an ordinary
             // user it short-circuits the rest and the case is skipped.
             return ::geteuid() == 0 && makeFolder(folder, 0700) &&
                    ::chown(folder.c_str(), kNobody, kNobody) == 0;
         },
         " belongs to another user"},
        {"a plain file",
         [](const std::string &base, std::string &folder) {
             folder = base + "/file";
             return std::system(("touch '" + folder + "'").c_str()) == 0;
         },
         " is not a folder"},
    };
    return cases;
}

TEST(CardFolder, CardAndDriverRefuseAFolderOthersCouldReach) {
    for (const UnsafeFolder &c : unsafeFolders()) {
        // A fresh base for each case keeps one case's leftovers from affecting the next.
        CardFolder base;
        std::string folder;
        if (!c.make(base.path(), folder)) {
            std::printf("skipped: %s folder (cannot be made here)\n", c.name);
            continue;
        }
        setenv("KORVAN_VCARD_DIR", folder.c_str(), 1);
        // For the group-writable case this is "card folder <base>/group is open to group or others
        // (its mode must be 0700)\n".
        const std::string reason = "card folder " + folder + c.reason + "\n";
        const FinishedRun card = runToEnd({});
        EXPECT_EQ(1, card.status) << c.name;
        EXPECT_EQ("korvan_vcard: " + reason, card.errors) << c.name;

        korvanFd fd = -1;
        korvanU32 err = 0;
        testing::internal::CaptureStderr();
        // The driver checks the same folder on open, with no card running, and logs the same
        // reason under its own prefix.
        EXPECT_EQ(-1, korvanOpen("/dev/korvan0", 0, &fd, &err)) << c.name;
        EXPECT_EQ("libkorvan: " + reason, testing::internal::GetCapturedStderr()) << c.name;
        EXPECT_EQ(KORVAN_ERR_FAILED, err) << c.name;
    }
}

TEST(CardFolder, DriverRefusesALinkEvenToAServedFolder) {
    CardFolder base;
    const std::string real = base.path() + "/real";
    const std::string link = base.path() + "/link";
    setenv("KORVAN_VCARD_DIR", real.c_str(), 1);
    VcardProcess card;
    ASSERT_TRUE(card.ready());
    ASSERT_EQ(0, ::symlink(real.c_str(), link.c_str()));
    korvanFd fd = -1;
    korvanU32 err = 0;
    // Opening through the real path succeeds first, so the refusal that follows comes from the
    // link alone and not from a card that is down.
    ASSERT_EQ(0, korvanOpen("/dev/korvan0", 0, &fd, &err));
    korvanClose(fd, &err);
    setenv("KORVAN_VCARD_DIR", link.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, korvanOpen("/dev/korvan0", 0, &fd, &err));
    EXPECT_EQ("libkorvan: card folder " + link + " is a symbolic link\n",
              testing::internal::GetCapturedStderr());
}

TEST(CardFolder, CardCreatesAMissingFolderForItsOwnerOnly) {
    CardFolder base;
    const std::string folder = base.path() + "/cards";
    setenv("KORVAN_VCARD_DIR", folder.c_str(), 1);
    VcardProcess card;
    ASSERT_TRUE(card.ready());
    struct stat status {};
    ASSERT_EQ(0, ::stat(folder.c_str(), &status));
    EXPECT_EQ(0700u, status.st_mode & 0777u);
    EXPECT_TRUE(base.exists("cards/korvan0.sock"));
}

} // namespace
} // namespace korvan::test
