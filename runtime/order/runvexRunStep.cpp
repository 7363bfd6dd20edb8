#include "runvexOrder.h"

#include <ctime>

#include "runvexCard.h"
#include "runvexClock.h"
#include "runvexOutcome.h"
#include "runvexState.h"

extern "C" {

void one_step(FILE *log, const runvexOpt *opt) {
    if (opt->delay != 0) {
        timespec delay{};
        usToTimespec(&delay, opt->delay);
        while (nanosleep(&delay, &delay) != 0 && cflag) {
        }
    }
    processReadCard(log, opt);
    if (runvexCardLost())
        return; // the run ends: no step on inputs a lost card could not give
    stepApp();
    processWriteCard(log, opt);
    ++cpNbCycles;
}

void process_state(FILE *log, const runvexOpt *opt) {
    switch (runvex_state) {
    case RUNVEX_STATE_RUNNING:
    case RUNVEX_STATE_STEPPING:
        one_step(log, opt);
        break;
    case RUNVEX_STATE_STOPPING:
        cflag = 0;
        break;
    default:
        break; // paused
    }
}

} // extern "C"
