/* Pacing of the cyclic loop by the processor clock or by the card timer's events. */
#ifndef RUNVEX_LOOP_H
#define RUNVEX_LOOP_H

#include "korvan/korvan.h"
#include "lynkwr/inOutTable.h"

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Waits for the start of a cycle. Card timer: waits for the timer's event (28 timeout,
 * 29 overrun, 30 interrupted, 31 other). Processor clock: takes the reference time when
 * there is none.
 */
t_error wait_next_step(korvanFd fd, korvanEventsList list);

/*
 * Processor clock: sleeps until reference + cpSynchro periods; when that time is already
 * past, drops the reference and reports the overrun (29). Card timer: nothing.
 */
t_error wait_time(void);

/* Flushes the card timer's event; the message is printed with the code on failure. */
int runvexFlushTimer(korvanFd fd, korvanEventsList list, const char *failureFormat);

/* Failure texts of the timer's release. */
extern const char *const runvexTimerResetError;
extern const char *const runvexTimerDeleteError;

#ifdef __cplusplus
}
#endif

#endif
