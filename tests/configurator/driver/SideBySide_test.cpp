// Pieces of work run side by side end as if run one after the other: all of them finished,
// and the first failure in order is the one that reaches the caller.
#include "driver/SideBySide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Case {
    std::string name;
    // The pieces that fail, each with its own message.
    std::vector<bool> fails;
    // What the caller is told; empty when nothing fails.
    std::string thrown;
};

} // namespace

TEST(SideBySide, EveryPieceFinishesAndTheFirstFailureInOrderIsThrown) {
    const std::vector<Case> cases = {
        {"nothing fails", {false, false, false}, ""},
        {"the caller's piece fails", {true, false, false}, "piece 0"},
        {"the caller's piece and a later one fail", {true, false, true}, "piece 0"},
        {"two helpers fail", {false, true, true}, "piece 1"},
        {"only the last fails", {false, false, true}, "piece 2"},
        {"one piece alone", {false}, ""},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        std::atomic<int> finished{0};
        std::vector<std::function<void()>> pieces;
        for (size_t index = 0; index < tried.fails.size(); ++index)
            pieces.push_back([&finished, &tried, index] {
                // A later piece that takes longer must still be waited for.
                std::this_thread::sleep_for(std::chrono::milliseconds(5 * index));
                ++finished;
                if (tried.fails[index])
                    throw std::runtime_error("piece " + std::to_string(index));
            });
        std::string thrown;
        try {
            mwr::runSideBySide(pieces);
        } catch (const std::runtime_error& error) {
            thrown = error.what();
        }
        EXPECT_EQ(thrown, tried.thrown);
        EXPECT_EQ(finished.load(), static_cast<int>(tried.fails.size()));
    }
}

TEST(SideBySide, NoPiecesIsNothingToDo) { EXPECT_NO_THROW(mwr::runSideBySide({})); }
