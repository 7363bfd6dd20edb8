#include "runvexProgram.h"

#include <cstdio>

#include "order/runvexOrder.h"
#include "runvexCard.h"
#include "runvexError.h"
#include "runvexLoop.h"
#include "runvexMonitoring.h"
#include "runvexOpt.h"
#include "runvexSignal.h"
#include "runvexState.h"
#include "runvexSupervisor.h"

namespace {

const char *const kLogCreationError = "Error during the creation of monitoring file";
const char *const kTimerListError =
    "Error initialisation KorvaN library for KorvaN Timer- code : %08x\n";
const char *const kTimerAddError = "Error initialisation timer - code : %08x\n";
const char *const kEnd = "End of Lynkwr";

// The card timer's events list, on a handle of its own.
struct CardTimer {
    korvanFd fd = -1;
    korvanEventsList list = nullptr;
};

void cycle(FILE *log, const runvexOpt &opt, const CardTimer &timer)
{
    const t_error waited = wait_next_step(timer.fd, timer.list);
    if (waited != RUNVEX_NO_ERROR) {
        runvexDispErr(waited);
        return;
    }
    if (opt.supOn)
        update_state();
    else
        runvex_state = RUNVEX_STATE_RUNNING;
    process_state(log, &opt);
    wait_time(); // an overrun is printed by wait_time itself
}

// Opens the system entries' handles, then loops; true when a handle failed.
bool runLoop(FILE *log, runvexOpt &opt, char **argv, const CardTimer &timer)
{
    bool failed = false;
    for (int i = 0; i < nbBufferSystem; ++i) {
        unsigned err = 0;
        if (cKorvanInit(tableSys, static_cast<unsigned>(i), &err) != 0) {
            runvexDispErr(static_cast<t_error>(err));
            failed = true;
        }
    }
    opt.clock = timerKorvan.typeOfClk;
    opt.period = timerKorvan.valuePeriod;
    runvexDispCurOpt(argv, &opt);
    if (opt.delay > opt.period)
        runvexDisplayOpt(argv);
    while (cflag && (cpNbCycles < opt.nbCycle || opt.nbCycle == RUNVEX_NO_CYCLE_LIMIT)) {
        cycle(log, opt, timer);
        ++cpSynchro;
    }
    return failed;
}

// Sets the card timer up around the loop and releases it; true when a step failed.
bool runOnCardTimer(FILE *log, runvexOpt &opt, char **argv)
{
    CardTimer timer;
    korvanU32 err = 0;
    if (korvanOpen(runvexCardDevice, 0, &timer.fd, &err) != 0) {
        runvexDispErr(RUNVEX_ERROR_KORVAN_INIT);
        return true;
    }
    bool failed = false;
    const korvanU32 eventId = timerKorvan.idTimerKorvan;
    if (korvanCreateEventsList(timer.fd, static_cast<korvanU32>(nbEventMax), &timer.list, &err) != 0) {
        std::fprintf(stderr, kTimerListError, err);
        failed = true;
    } else {
        if (korvanAddEventInList(timer.fd, timer.list, eventId, 1, &err) != 0) {
            std::fprintf(stderr, kTimerAddError, err);
            failed = true;
        } else {
            failed = runLoop(log, opt, argv, timer);
        }
        failed |= runvexFlushTimer(timer.fd, timer.list, runvexTimerResetError) != 0;
        if (korvanDeleteEventsList(timer.fd, timer.list, &err) != 0) {
            std::fprintf(stderr, runvexTimerDeleteError, err);
            failed = true;
        }
    }
    korvanClose(timer.fd, &err);
    return failed;
}

// Steps after a successful init: timer, handles, loop, release, reset.
bool runInitialised(FILE **log, runvexOpt &opt, char **argv)
{
    bool failed = timerKorvan.typeOfClk == KORVAN_CLOCK ? runOnCardTimer(*log, opt, argv)
                                                        : runLoop(*log, opt, argv, CardTimer{});
    unsigned err = 0;
    const t_error reset = doReset(log, &opt, &err);
    if (reset != RUNVEX_NO_ERROR)
        runvexDispErr(reset);
    if (nbBufferSystem > 0 && cKorvanReset(tableSys, 0, &err) != 0) {
        runvexDispErr(static_cast<t_error>(err));
        failed = true;
    }
    return failed;
}

// Steps between load and unload; true when one failed.
bool runLoaded(runvexOpt &opt, runvexLibs &libs, char **argv)
{
    FILE *log = nullptr;
    if (opt.monitoringOn) {
        log = createLogFile(opt.nameLogFile);
        if (!log) {
            std::fprintf(stderr, "%s\n", kLogCreationError);
            return true;
        }
    }
    unsigned err = 0;
    const t_error init = doInit(&libs, &err);
    bool failed = init != RUNVEX_NO_ERROR;
    if (failed)
        runvexDispErr(init);
    else
        failed = runInitialised(&log, opt, argv);
    if (log)
        std::fclose(log);
    return failed;
}

} // namespace

extern "C" int runvexMain(int argc, char **argv)
{
    // Whole lines reach a pipe in the order they are printed, the signal message included.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    register_handler();
    runvexOpt opt;
    runvexSetOpt(&opt, argc, argv);
    runvexLibs libs{};
    unsigned err = 0;
    if (doLoad(&opt, &libs, &err) != RUNVEX_NO_ERROR)
        return -1;
    bool failed = runLoaded(opt, libs, argv);
    failed |= doUnload(&libs, &err) != RUNVEX_NO_ERROR;
    std::puts(kEnd);
    return failed ? -1 : 0;
}
