#include "VcardProcess_helpers.h"

#include <gtest/gtest.h>

#include <csignal>

namespace korvan::test {
namespace {

TEST(VcardLifecycle, StopSignalsLeaveNoSocketBehind)
{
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

TEST(VcardLifecycle, SecondCardOnTheSameIndexIsRefused)
{
    CardFolder folder;
    VcardProcess first;
    ASSERT_TRUE(first.ready());
    VcardProcess second;
    EXPECT_FALSE(second.ready());
    EXPECT_EQ("korvan_vcard: another korvan_vcard already serves " + folder.path() + "/korvan0.sock\n",
              second.errors());
    EXPECT_TRUE(folder.exists("korvan0.sock")) << "the first card keeps its socket";
}

TEST(VcardLifecycle, LeftoverSocketFileIsReplaced)
{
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

TEST(VcardLifecycle, BadCommandLinesPrintTheUsage)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    const std::string usage =
        "usage: korvan_vcard [--index N] [--timer T:PERIOD_US]... [--eth IFNAME] [--key-file F]\n";
    const std::vector<Case> cases = {
        {{"--bogus"}, "korvan_vcard: unknown option: --bogus\n" + usage},
        {{"--timer", "0:0"}, "korvan_vcard: bad timer (T:PERIOD_US, period above 0): 0:0\n" + usage},
        {{"--key-file", "/nonexistent/key"}, "korvan_vcard: cannot read a 32-byte key from /nonexistent/key\n"},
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

} // namespace
} // namespace korvan::test
