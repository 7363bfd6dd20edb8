#include <gtest/gtest.h>

#include <ctime>

#include "runvexClock.h"
#include "runvexLoop.h"
#include "runvexState.h"

TEST(RunvexLoop, TimeConversions) {
    timespec ts{};
    usToTimespec(&ts, 2500001);
    EXPECT_EQ(ts.tv_sec, 2);
    EXPECT_EQ(ts.tv_nsec, 500001000);
    nsToTimespec(&ts, 1999999999);
    EXPECT_EQ(ts.tv_sec, 1);
    EXPECT_EQ(ts.tv_nsec, 999999999);
    const timespec a{5, 900000000}, b{7, 100000000};
    EXPECT_EQ(system_elapse(&a, &b), 1200000000);
    EXPECT_EQ(system_elapse(&b, &a), -1200000000);
}

// A step lasting 2.5 periods from the start of its cycle overruns by 2 and drops the reference.
TEST(RunvexLoop, ProcessorClockOverrun) {
    runvexResetLoopState();
    timerKorvan = timerStrct{PROC_CLOCK, 1, 22, 100000};
    ASSERT_EQ(wait_next_step(-1, nullptr), RUNVEX_NO_ERROR);
    EXPECT_EQ(getFirstTime, 1);
    first.tv_nsec -= 250000000; // the cycle began 2.5 periods ago
    if (first.tv_nsec < 0) {
        first.tv_nsec += 1000000000;
        first.tv_sec -= 1;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(wait_time(), RUNVEX_CLK_OVERFLOW);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The number of clock cycle overflow is more than 2\n");
    EXPECT_EQ(getFirstTime, 0);
}

TEST(RunvexLoop, ProcessorClockKeepsAnAbsoluteSchedule) {
    runvexResetLoopState();
    timerKorvan = timerStrct{PROC_CLOCK, 1, 22, 20000};
    ASSERT_EQ(wait_next_step(-1, nullptr), RUNVEX_NO_ERROR);
    const timespec start = first;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        wait_time(); // a late wake-up on a busy machine is caught up by the next cycle
        ++cpSynchro;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    EXPECT_GE(system_elapse(&start, &now), 60000000); // never wakes before its cycle
    timerKorvan.valuePeriod = 0;                      // no period: nothing to keep
    EXPECT_EQ(wait_time(), RUNVEX_NO_ERROR);
}
