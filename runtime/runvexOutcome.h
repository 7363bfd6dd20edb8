/*
 * How a run went beyond the codes of each cycle: whether the card was lost (its driver
 * reported that it stopped answering), and the cycles that overran their period. A lost
 * card ends the loop, since every later call would fail the same way; overruns are summed
 * up once at the end of the run.
 */
#ifndef RUNVEX_OUTCOME_H
#define RUNVEX_OUTCOME_H

#include <stdint.h>

#include "korvan/korvan.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Takes note of a driver error: the lost-card code marks the card lost. */
void runvexNoteDriverError(korvanU32 driverError);

/*
 * Takes note of a request the card did not answer within the driver's time limit (not a
 * timer wait, whose time-out is its own): such a card is lost too, and asking it again
 * would only wait again.
 */
void runvexNoteUnanswered(korvanU32 driverError);

/* 1 once the card is lost. */
int runvexCardLost(void);

/* Takes note of an overrun of `periods` periods. */
void runvexNoteOverrun(uint64_t periods);

/*
 * After the loop: one line when the card was lost, one line summing the overruns when
 * there were any. Returns 1 when the card was lost (the run failed), else 0.
 */
int runvexReportOutcome(void);

/* Forgets what was noted (used before a run and by tests). */
void runvexResetOutcome(void);

#ifdef __cplusplus
}
#endif

#endif
