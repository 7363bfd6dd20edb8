// The card is its owner's alone: what it creates is readable by its user only whatever the
// umask, and a connection from another user is refused even when the folder lets it through.
#include "VcardProcess_helpers.h"

#include "wire/WireProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvan::test {
namespace {

constexpr uid_t kNobody = 65534;

mode_t modeOf(const std::string &path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

// A connection to the socket and the hello that carries the channel region: true when the
// card sent it (it served the connection), false when it hung up at once.
bool cardServes(const std::string &socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return false;
    const int region = wire::receiveChannelRegion(fd);
    ::close(fd);
    if (region < 0)
        return false;
    ::close(region);
    return true;
}

TEST(OwnerOnly, FilesAreTheOwnersAloneWhateverTheUmask) {
    CardFolder base;
    const std::string folder = base.path() + "/cards";
    setenv("KORVAN_VCARD_DIR", folder.c_str(), 1);
    const mode_t saved = ::umask(0);
    VcardProcess card;
    ::umask(saved);
    ASSERT_TRUE(card.ready());
    EXPECT_EQ(0700u, modeOf(folder));
    EXPECT_EQ(0600u, modeOf(folder + "/korvan0.sock"));
    EXPECT_EQ(0600u, modeOf(folder + "/korvan0.state.json"));
}

// The folder keeps other users out; this checks the card's own refusal behind it, with the
// folder and socket opened up by mistake after the card started.
TEST(OwnerOnly, AnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    CardFolder folder;
    VcardProcess card;
    ASSERT_TRUE(card.ready());
    const std::string socketPath = folder.path() + "/korvan0.sock";
    ASSERT_EQ(0, ::chmod(folder.path().c_str(), 0711));
    ASSERT_EQ(0, ::chmod(socketPath.c_str(), 0666));

    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(!dropped ? 3 : (cardServes(socketPath) ? 1 : 0));
    }
    int status = -1;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: the card served another user; 3: could not become nobody";

    EXPECT_TRUE(cardServes(socketPath)) << "its owner is still served";
    EXPECT_EQ(0, card.stop());
    EXPECT_EQ("korvan_vcard: refused a connection from user 65534\n", card.errors());
}

} // namespace
} // namespace korvan::test
