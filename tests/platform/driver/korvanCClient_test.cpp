/*
 * Starts a virtual card with timer 0 set to 0:10000, runs the plain C client program through the
 * shell, and requires that program to exit normally with status 0.
 */
#include "VcardProcess_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace korvan::test {
namespace {

TEST(DriverCClient, PlainCProgramTalksToTheVirtualCard) {
    CardFolder folder;
    VcardProcess card({"--timer", "0:10000"});
    ASSERT_TRUE(card.ready());
    const int status = std::system(KORVAN_C_CLIENT_PROGRAM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

} // namespace
} // namespace korvan::test
