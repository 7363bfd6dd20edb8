/*
 * Resets the application when its entry point is bound, closes the monitoring log, then returns
 * what releasing the card handle gives.
 */
#include "runvexOrder.h"

#include <cstdio>

#include "runvexCard.h"
#include "runvexState.h"

extern "C" t_error doReset(FILE **log, const runvexOpt *opt, unsigned *err) {
    if (resetApp)
        resetApp();
    if (opt->monitoringOn && *log) {
        std::fclose(*log);
        *log = nullptr;
    }
    return korvanResetBuffer(err);
}
