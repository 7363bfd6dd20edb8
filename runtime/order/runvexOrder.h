/* Lifecycle handlers of the runtime: load, init, run a step, reset, unload. */
#ifndef RUNVEX_ORDER_H
#define RUNVEX_ORDER_H

#include <stdio.h>

#include "lynkwr/inOutTable.h"
#include "runvexOpt.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The two libraries of an application. */
typedef struct {
    void *setup;
    void *app;
} runvexLibs;

/* Opens the setup library, then the application library; a failure is printed. */
t_error doLoad(const runvexOpt *opt, runvexLibs *libs, unsigned *err);

/* Binds the setup library, then the application library. */
t_error libInit(runvexLibs *libs, unsigned *err);

/* Binds both libraries, hands the accessors to the application, prepares the card
 * handles and initialises the application. */
t_error doInit(runvexLibs *libs, unsigned *err);

/* Runs one step: waits the delay, reads the cards, steps the application, writes. */
void one_step(FILE *log, const runvexOpt *opt);

/* Acts on the cycle state: steps when running or stepping, ends the loop when stopping. */
void process_state(FILE *log, const runvexOpt *opt);

/* Resets the application, closes the log (*log becomes null) and the first card handle. */
t_error doReset(FILE **log, const runvexOpt *opt, unsigned *err);

/* Closes both libraries; each failure is printed; the first one is returned. */
t_error doUnload(runvexLibs *libs, unsigned *err);

#ifdef __cplusplus
}
#endif

#endif
