/*
 * Starts the korvan_vcard program through VcardProcess and runToEnd, each test inside its own
 * CardFolder, and checks its life around the socket file. A stop signal removes the socket but
 * keeps the state file. A second card on a busy index is refused, and a socket left by a killed
 * card is taken over. Bad options and an unusable folder give exact messages and no socket; help
 * and version print and exit without serving. Protocol garbage costs only the offending
 * connection.
 */
#include "VcardProcess_helpers.h"

#include <gtest/gtest.h>

#include "korvan/korvan.h"

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvan::test {
namespace {

// Each signal gets a fresh folder and card, so the second run does not see files from the first. A
// stop result of 0 marks a clean exit after the signal.
TEST(VcardLifecycle, StopSignalsLeaveNoSocketBehind) {
    for (int signal : {SIGTERM, SIGINT}) {
        CardFolder folder;
        VcardProcess card;
        ASSERT_TRUE(card.ready());
        EXPECT_TRUE(folder.exists("korvan0.sock"));
        EXPECT_EQ(0, card.stop(signal)) << signal;
        EXPECT_FALSE(folder.exists("korvan0.sock")) << signal;
        EXPECT_TRUE(folder.exists("korvan0.state.json")) << "tests read the state after a stop";
    }
}

// The refusal names the socket already in use, and the first card's socket survives the second's
// failed start.
TEST(VcardLifecycle, SecondCardOnTheSameIndexIsRefused) {
    CardFolder folder;
    VcardProcess first;
    ASSERT_TRUE(first.ready());
    VcardProcess second;
    EXPECT_FALSE(second.ready());
    EXPECT_EQ("korvan_vcard: another korvan_vcard already serves " + folder.path() + "/korvan0.sock\n",
              second.errors());
    EXPECT_TRUE(folder.exists("korvan0.sock")) << "the first card keeps its socket";
}

// SIGKILL gives the card no chance to clean up: stop returns -1 and the socket file stays. The
// inner scope ends that process before the new card starts on the same stale file.
TEST(VcardLifecycle, LeftoverSocketFileIsReplaced) {
    CardFolder folder;
    {
        VcardProcess crashed;
        ASSERT_TRUE(crashed.ready());
        EXPECT_EQ(-1, crashed.stop(SIGKILL));
    }
    ASSERT_TRUE(folder.exists("korvan0.sock"));
    VcardProcess card;
    EXPECT_TRUE(card.ready());
}

// Only option-parsing errors append the usage text; the key-file and interface errors print their
// own line alone. Timer "0:0" is refused because the period must be above 0. No case may leave a
// socket behind.
TEST(VcardLifecycle, BadCommandLinesPrintTheUsage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    const std::string usage =
        "usage: korvan_vcard [--index N] [--timer T:PERIOD_US]... [--eth IFNAME] [--key-file F]"
        " [--old-flash]\n"
        "       korvan_vcard --bench BENCH.xml [--timer T:PERIOD_US]... [--key-file F]"
        " [--old-flash]\n"
        "       korvan_vcard --probe ROUTES.json [--json]\n";
    const std::vector<Case> cases = {
        {{"--bogus"}, "korvan_vcard: unknown option: --bogus\n" + usage},
        {{"--timer", "0:0"}, "korvan_vcard: bad timer (T:PERIOD_US, period above 0): 0:0\n" + usage},
        {{"--key-file", "/nonexistent/key"},
         "korvan_vcard: cannot read a 32-byte key from /nonexistent/key\n"},
        {{"--eth", "no-such-if0"}, "korvan_vcard: no such interface: no-such-if0\n"},
    };
    for (const Case &c : cases) {
        CardFolder folder;
        VcardProcess card(c.arguments);
        EXPECT_FALSE(card.ready());
        EXPECT_EQ(c.errors, card.errors());
        EXPECT_FALSE(folder.exists("korvan0.sock"));
    }
}

// rfind(..., 0) == 0 checks that the output starts with the usage line, and each option must begin
// a line indented by two spaces. --help exits 0 even after --index 1, with nothing on stderr, and
// neither run creates the card's socket or state file.
TEST(VcardLifecycle, HelpAndVersionPrintAndExit) {
    CardFolder folder;
    const FinishedRun help = runToEnd({"--index", "1", "--help"});
    EXPECT_EQ(0, help.status);
    EXPECT_EQ("", help.errors);
    EXPECT_EQ(0u, help.output.rfind("usage: korvan_vcard [--index N]", 0)) << help.output;
    for (const char *option : {"--index N", "--timer T:PERIOD_US", "--eth IFNAME", "--key-file F",
                               "--old-flash", "--help", "--version"})
        EXPECT_NE(std::string::npos, help.output.find("\n  " + std::string(option))) << option;

    const FinishedRun version = runToEnd({"--version"});
    EXPECT_EQ(0, version.status);
    EXPECT_EQ("korvan_vcard " KORVAN_PROJECT_VERSION "\n", version.output);
    EXPECT_FALSE(folder.exists("korvan0.sock"));
    EXPECT_FALSE(folder.exists("korvan1.state.json"));
}

} // namespace
} // namespace korvan::test

namespace korvan::test {
namespace {

// A peer that breaks the protocol loses its connection; the card serves the others on.
TEST(VcardLifecycle, GarbageOnTheSocketDoesNotStopTheCard) {
    // The garbage is 28 bytes of 0xFF, 3 of 'x' and 100 zero bytes, each sent on its own
    // connection and then closed. The card must still accept a normal open and 4-byte write, and
    // still stop cleanly.
    CardFolder folder;
    VcardProcess card;
    ASSERT_TRUE(card.ready());
    const std::string path = folder.path() + "/korvan0.sock";
    for (const std::string &garbage :
         {std::string(28, '\xFF'), std::string(3, 'x'), std::string(100, '\0')}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address));
        EXPECT_EQ(static_cast<ssize_t>(garbage.size()), write(fd, garbage.data(), garbage.size()));
        close(fd);
    }
    korvanFd fd = -1;
    korvanU32 err = 0;
    ASSERT_EQ(0, korvanOpen("/dev/korvan0", 0, &fd, &err));
    EXPECT_EQ(4, korvanWrite(fd, 0x1001, 8, "live", 4, 0, &err));
    korvanClose(fd, &err);
    EXPECT_EQ(0, card.stop());
}

} // namespace
} // namespace korvan::test

namespace korvan::test {
namespace {

// A plain file used as a parent makes mkdir fail with ENOTDIR. The message carries that error's
// text, and the card never becomes ready.
TEST(VcardLifecycle, UnusableCardFolderIsReported) {
    CardFolder folder;
    const std::string blocker = folder.path() + "/plain-file";
    std::fclose(std::fopen(blocker.c_str(), "w"));
    const std::string unusable = blocker + "/cards";
    setenv("KORVAN_VCARD_DIR", unusable.c_str(), 1);
    VcardProcess card;
    EXPECT_FALSE(card.ready());
    EXPECT_EQ("korvan_vcard: cannot create card folder " + unusable + ": Not a directory\n", card.errors());
}

} // namespace
} // namespace korvan::test
