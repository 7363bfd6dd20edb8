/*
 * Defines the process-wide globals with their start values. runvexResetLoopState restores only
 * cflag, the state, the cycle counters and the outcome; it leaves the tables, entry points,
 * nbEventMax, the clock values and the overseer flags as they are.
 */
#include "runvexState.h"

#include "runvexOutcome.h"

extern "C" {

inOutTableStrct *tableIn = nullptr;
inOutTableStrct *tableOut = nullptr;
inOutTableStrct *tableSys = nullptr;
int nbBufferIn = 0;
int nbBufferOut = 0;
int nbBufferSystem = 0;
timerStrct timerKorvan = {};

f_bindFunc bindFunc = nullptr;
f_app_entry initApp = nullptr;
f_app_entry stepApp = nullptr;
f_app_entry resetApp = nullptr;

// This is volatile sig_atomic_t because the signal handler writes it while the loop reads it.
volatile sig_atomic_t cflag = 1;
// The loop starts paused; without the overseer, each cycle sets RUNNING itself.
int runvex_state = RUNVEX_STATE_PAUSED;
int nbEventMax = 10;
uint32_t cpNbCycles = 0;
uint64_t cpSynchro = 1;
int trigger_step = 0;
int getFirstTime = 0;
struct timespec first = {};
struct timespec cur = {};
clockid_t clk_id = CLOCK_MONOTONIC;

unsigned char loadModel = 0, paramOrder = 0, endParam = 0, endInitNRT = 0, initNRTOrder = 0,
              launchRTOrder = 0, resetSimulation = 0, initRTOrder = 0, freezeOrder = 0,
              toOperationalStageOrder = 0, toRTStageOrder = 0, saveOrder = 0, stepOrder = 0, endStep = 0,
              operationalOrder = 0, endSave = 0;

void runvexResetLoopState(void) {
    cflag = 1;
    runvex_state = RUNVEX_STATE_PAUSED;
    cpNbCycles = 0;
    cpSynchro = 1;
    trigger_step = 0;
    getFirstTime = 0;
    runvexResetOutcome();
}

} // extern "C"
