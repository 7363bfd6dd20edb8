/*
 * Process-wide state of the runtime: the application's tables and clock, taken from the
 * setup library, the application's entry points, and the cycle state of the loop.
 */
#ifndef RUNVEX_STATE_H
#define RUNVEX_STATE_H

#include <signal.h>
#include <stdint.h>
#include <time.h>

#include "lynkwr/inOutTable.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Cycle states of the loop. */
#define RUNVEX_STATE_PAUSED 0x4106
#define RUNVEX_STATE_RUNNING 0x4204
#define RUNVEX_STATE_STEPPING 0x4205
#define RUNVEX_STATE_STOPPING 0x4207

/* Tables and clock of the loaded setup library; visible to the loaded libraries. */
extern inOutTableStrct *tableIn;
extern inOutTableStrct *tableOut;
extern inOutTableStrct *tableSys;
extern int nbBufferIn;
extern int nbBufferOut;
extern int nbBufferSystem;
extern timerStrct timerKorvan;

/* Entry points of the loaded application library. */
extern f_bindFunc bindFunc;
extern f_app_entry initApp;
extern f_app_entry stepApp;
extern f_app_entry resetApp;

/* Loop state. */
extern volatile sig_atomic_t cflag; /* 1 while the loop may go on; a signal clears it */
extern int runvex_state;
extern int nbEventMax;      /* capacity of the card timer's event list */
extern uint32_t cpNbCycles; /* steps run */
extern uint64_t cpSynchro;  /* cycles since the processor-clock reference */
extern int trigger_step;    /* 1 while an overseer's single step is under way */
extern int getFirstTime;    /* 1 once the processor-clock reference is taken */
extern struct timespec first;
extern struct timespec cur;
extern clockid_t clk_id;

/* Overseer flags kept for the loaded libraries; the runtime never touches them. */
extern unsigned char loadModel, paramOrder, endParam, endInitNRT, initNRTOrder, launchRTOrder,
    resetSimulation, initRTOrder, freezeOrder, toOperationalStageOrder, toRTStageOrder, saveOrder, stepOrder,
    endStep, operationalOrder, endSave;

/* Puts the loop state back to its start values (used before a run and by tests). */
void runvexResetLoopState(void);

#ifdef __cplusplus
}
#endif

#endif
