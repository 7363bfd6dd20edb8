#include "runvexProgram.h"

#include <cstdio>

#include "order/runvexOrder.h"
#include "runvexCard.h"
#include "runvexError.h"
#include "runvexLoop.h"
#include "runvexMonitoring.h"
#include "runvexOpt.h"
#include "runvexOutcome.h"
#include "runvexSignal.h"
#include "runvexState.h"
#include "runvexSupervisor.h"

namespace {

const char *const kLogCreationError = "Error during the creation of monitoring file";
const char *const kTimerListError = "Error initialisation KorvaN library for KorvaN Timer- code : %08x\n";
const char *const kTimerAddError = "Error initialisation timer - code : %08x\n";
const char *const kEnd = "End of Lynkwr";
const char *const kDelayTooLong = "The delay (%llu us) must be less than the period (%llu us)\n";

const int kExitUsage = 1;
const int kExitFailure = -1;

// How a run ends once the libraries are loaded, least to most severe: every way out goes
// through the same clean-up, and the most severe ending decides the exit status.
enum Ending { ENDED_WELL = 0, ENDED_FAILED = 1, ENDED_ON_USAGE = 2 };

Ending worse(Ending first, Ending second) { return first > second ? first : second; }

// The card timer's events list, on a handle of its own.
struct CardTimer {
    korvanFd fd = -1;
    korvanEventsList list = nullptr;
};

void cycle(FILE *log, const runvexOpt &opt, const CardTimer &timer) {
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

// The delay is waited inside every cycle, so it must leave room in the period. The period is
// known only once the setup library is loaded: a delay that is too long ends the run through
// the clean-up, with the reason and the usage.
bool delayFitsThePeriod(const runvexOpt &opt, char **argv) {
    if (opt.delay <= opt.period)
        return true;
    std::fprintf(stderr, kDelayTooLong, static_cast<unsigned long long>(opt.delay),
                 static_cast<unsigned long long>(opt.period));
    runvexDisplayOpt(argv);
    return false;
}

// Opens the system entries' handles, then loops.
Ending runLoop(FILE *log, runvexOpt &opt, char **argv, const CardTimer &timer) {
    Ending ending = ENDED_WELL;
    for (int i = 0; i < nbBufferSystem; ++i) {
        unsigned err = 0;
        if (cKorvanInit(tableSys, static_cast<unsigned>(i), &err) != 0) {
            runvexDispCardErr(static_cast<t_error>(err));
            ending = ENDED_FAILED;
        }
    }
    opt.clock = timerKorvan.typeOfClk;
    opt.period = timerKorvan.valuePeriod;
    runvexDispCurOpt(argv, &opt);
    if (!delayFitsThePeriod(opt, argv))
        return ENDED_ON_USAGE;
    while (cflag && !runvexCardLost() && (cpNbCycles < opt.nbCycle || opt.nbCycle == RUNVEX_NO_CYCLE_LIMIT)) {
        cycle(log, opt, timer);
        ++cpSynchro;
    }
    if (runvexReportOutcome() != 0)
        ending = ENDED_FAILED;
    return ending;
}

// Flushes the timer's event and deletes its list; -1 when either fails (printed). A card
// found lost by the flush is not asked again.
int releaseTimer(const CardTimer &timer) {
    int result = runvexFlushTimer(timer.fd, timer.list, runvexTimerResetError);
    if (runvexCardLost())
        return -1;
    korvanU32 err = 0;
    if (korvanDeleteEventsList(timer.fd, timer.list, &err) != 0) {
        std::fprintf(stderr, runvexTimerDeleteError, err);
        result = -1;
    }
    return result;
}

// Sets the card timer up around the loop and releases it, unless the card is lost: a card
// that stopped answering has nothing left to release, and every call would fail again.
Ending runOnCardTimer(FILE *log, runvexOpt &opt, char **argv) {
    CardTimer timer;
    korvanU32 err = 0;
    if (runvexOpenDevice(&timer.fd) != 0) {
        runvexDispCardErr(RUNVEX_ERROR_KORVAN_INIT);
        return ENDED_FAILED;
    }
    Ending ending = ENDED_WELL;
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
            ending = runLoop(log, opt, argv, timer);
        }
        failed |= !runvexCardLost() && releaseTimer(timer) != 0;
    }
    korvanClose(timer.fd, &err);
    return worse(ending, failed ? ENDED_FAILED : ENDED_WELL);
}

// Steps after a successful init: timer, handles, loop, release, reset.
Ending runInitialised(FILE **log, runvexOpt &opt, char **argv) {
    Ending ending = timerKorvan.typeOfClk == KORVAN_CLOCK ? runOnCardTimer(*log, opt, argv)
                                                          : runLoop(*log, opt, argv, CardTimer{});
    unsigned err = 0;
    const t_error reset = doReset(log, &opt, &err);
    if (reset != RUNVEX_NO_ERROR)
        runvexDispErr(reset);
    if (nbBufferSystem > 0 && cKorvanReset(tableSys, 0, &err) != 0) {
        runvexDispErr(static_cast<t_error>(err));
        ending = worse(ending, ENDED_FAILED);
    }
    return ending;
}

// Steps between load and unload.
Ending runLoaded(runvexOpt &opt, runvexLibs &libs, char **argv) {
    FILE *log = nullptr;
    if (opt.monitoringOn) {
        log = createLogFile(opt.nameLogFile);
        if (!log) {
            std::fprintf(stderr, "%s\n", kLogCreationError);
            return ENDED_FAILED;
        }
    }
    unsigned err = 0;
    const t_error init = doInit(&libs, &err);
    Ending ending = ENDED_FAILED;
    if (init != RUNVEX_NO_ERROR)
        runvexDispCardErr(init);
    else
        ending = runInitialised(&log, opt, argv);
    if (log)
        std::fclose(log);
    return ending;
}

int exitStatus(Ending ending) {
    switch (ending) {
    case ENDED_WELL:
        return 0;
    case ENDED_FAILED:
        return kExitFailure;
    case ENDED_ON_USAGE:
        return kExitUsage;
    }
    return kExitFailure;
}

// What the command line asks for besides a run; the exit status, or -1 to go on and run.
int answerCommand(runvexCommand command, char **argv) {
    switch (command) {
    case RUNVEX_COMMAND_RUN:
        return -1;
    case RUNVEX_COMMAND_HELP:
        runvexDisplayHelp(argv);
        return 0;
    case RUNVEX_COMMAND_VERSION:
        runvexDisplayVersion();
        return 0;
    case RUNVEX_COMMAND_USAGE:
        runvexDisplayOpt(argv);
        return kExitUsage;
    }
    return kExitUsage;
}

} // namespace

extern "C" int runvexMain(int argc, char **argv) {
    // Whole lines reach a pipe in the order they are printed, the signal message included.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    register_handler();
    runvexOpt opt;
    const int answered = answerCommand(runvexSetOpt(&opt, argc, argv), argv);
    if (answered >= 0)
        return answered;
    runvexLibs libs{};
    unsigned err = 0;
    if (doLoad(&opt, &libs, &err) != RUNVEX_NO_ERROR)
        return kExitFailure;
    Ending ending = runLoaded(opt, libs, argv);
    if (doUnload(&libs, &err) != RUNVEX_NO_ERROR)
        ending = worse(ending, ENDED_FAILED);
    std::puts(kEnd);
    return exitStatus(ending);
}
