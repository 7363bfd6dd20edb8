/*
 * Checks runvexNextState case by case: each case feeds one order and a starting state, then
 * compares the returned state, the status written and the step trigger left behind. Orders that do
 * not fit the current state keep the state and report LYNKWARE_STATUS. Orders that do not belong
 * to the supervisor, and unknown codes such as 0x1234, behave the same way.
 */
#include <gtest/gtest.h>

#include "runvexState.h"
#include "runvexSupervisor.h"

TEST(RunvexSupervisor, Transitions) {
    const int paused = RUNVEX_STATE_PAUSED, running = RUNVEX_STATE_RUNNING, stepping = RUNVEX_STATE_STEPPING,
              stopping = RUNVEX_STATE_STOPPING;
    struct Case {
        // triggerBefore seeds the trigger passed in and triggerAfter is the value it must hold
        // afterwards. A step from paused sets the trigger to 1, and the next step back to paused
        // clears it.
        int order, before, after, status, triggerBefore, triggerAfter;
    } cases[] = {
        {DO_RUN, paused, running, IN_RUN, 0, 0},
        {DO_STEP, paused, stepping, IN_STEP, 0, 1},
        {DO_STEP, stepping, paused, IN_PAUSE, 1, 0},
        {DO_PAUSE, running, paused, IN_PAUSE, 0, 0},
        {DO_RESET, paused, stopping, IN_STANDBY, 0, 0},
        {DO_PAUSE, paused, paused, LYNKWARE_STATUS, 0, 0},
        {DO_RUN, running, running, LYNKWARE_STATUS, 0, 0},
        {DO_RESET, running, running, LYNKWARE_STATUS, 0, 0},
        {DO_STEP, running, running, LYNKWARE_STATUS, 0, 0},
        {DO_RUN, stepping, stepping, LYNKWARE_STATUS, 1, 1},
        {DO_LOAD, paused, paused, LYNKWARE_STATUS, 0, 0},
        {DO_UNLOAD, running, running, LYNKWARE_STATUS, 0, 0},
        {DO_INIT, paused, paused, LYNKWARE_STATUS, 0, 0},
        {GET_STATUS, running, running, LYNKWARE_STATUS, 0, 0},
        {0x1234, paused, paused, LYNKWARE_STATUS, 0, 0},
    };
    for (const Case &c : cases) {
        int trigger = c.triggerBefore, status = 0;
        // On failure the order and the starting state are printed in hex, which identifies the
        // failing case.
        EXPECT_EQ(runvexNextState(c.order, c.before, &trigger, &status), c.after)
            << std::hex << c.order << " " << c.before;
        EXPECT_EQ(status, c.status) << std::hex << c.order << " " << c.before;
        EXPECT_EQ(trigger, c.triggerAfter) << std::hex << c.order << " " << c.before;
    }
}
