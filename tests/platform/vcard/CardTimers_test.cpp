#include "vcard/CardTimers.h"

#include "TimerEvents_helpers.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

using test::TimerWatch;

TEST(CardTimers, RaiseEveryTickDueIncludingMissedOnes) {
    Board board;
    TimerWatch watch(board);
    CardTimers timers;
    timers.add(2, 1000, 0);
    EXPECT_EQ("", watch.firedUntil(timers, 999));
    EXPECT_EQ("23#1@1000 23#2@2000 23#3@3000", watch.firedUntil(timers, 3500));
    EXPECT_EQ(4000u, timers.nextDueUs());
}

TEST(CardTimers, ZeroPeriodIsIgnored) {
    CardTimers timers;
    timers.add(0, 0, 0);
    timers.follow({{1, 0}}, 0);
    EXPECT_FALSE(timers.nextDueUs());
}

// New words for a card: a timer left at its period keeps ticking where it was, one given a
// new period starts again from now, one no longer given stops.
TEST(CardTimers, FollowKeepsOnlyTheTimersWhosePeriodStays) {
    Board board;
    TimerWatch watch(board);
    CardTimers timers;
    timers.add(1, 1000, 0);
    timers.add(2, 1000, 0);
    timers.add(3, 1000, 0);
    EXPECT_EQ("22#1@1000 23#1@1000 24#1@1000", watch.firedUntil(timers, 1500));
    timers.follow({{2, 3000}, {1, 1000}, {4, 2000}}, 1500);
    // A late round raises each timer's missed ticks in turn, timers in the order given.
    EXPECT_EQ("23#1@4500 22#2@2000 22#3@3000 22#4@4000 22#5@5000 25#1@3500", watch.firedUntil(timers, 5200));
    timers.follow({}, 5200);
    EXPECT_FALSE(timers.nextDueUs());
}

} // namespace
} // namespace korvan::vcard
