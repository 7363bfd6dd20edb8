/*
 * Paces each cycle either by the card timer or by the processor clock, as timerKorvan.typeOfClk
 * selects. With the card timer, wait_next_step blocks on the timer's event and treats events still
 * queued as overrun, flushing them; wait_time then does nothing. With the processor clock,
 * wait_next_step takes a reference time once, and wait_time sleeps to an absolute deadline of
 * reference plus cpSynchro periods. When that deadline has already passed, wait_time drops the
 * reference so the next wait_next_step takes a new one. Overruns and driver codes are also passed
 * to runvexNoteOverrun and runvexNoteDriverError.
 */
#include "runvexLoop.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "runvexClock.h"
#include "runvexOutcome.h"
#include "runvexState.h"

extern "C" const char *const runvexTimerResetError =
    "Error reset KorvaN Timer in KorvaN library - code : %08x\n";
extern "C" const char *const runvexTimerDeleteError =
    "Error delete KorvaN Timer in KorvaN library - code : %08x\n";

namespace {

const char *const kOverflow = "The number of clock cycle overflow is more than %d\n";
const char *const kQueuedResetError = "\tError reset KorvaN Timer in KorvaN library - code : %08x\n";
const char *const kTimerError = "Error KorvaN Timer idt %08x - code : %08x\n";

const uint64_t kNsPerUs = 1000;
const uint64_t kUsPerMs = 1000;
// The wait for a timer event gives up after ten periods.
const uint64_t kTimeoutPeriods = 10;

korvanU32 timerTimeoutMs() {
    // valuePeriod is in microseconds and is cut to whole milliseconds before the multiplication; a
    // 2500 us period gives 10 * 2 = 20 ms.
    const uint64_t ms = kTimeoutPeriods * (timerKorvan.valuePeriod / kUsPerMs);
    // A period under a millisecond still waits, rather than polling with no time-out.
    return ms == 0 ? 1 : static_cast<korvanU32>(ms);
}

t_error waitTimerEvent(korvanFd fd, korvanEventsList list) {
    korvanU32 eventId = 0, eventData = 0, err = 0;
    uint64_t productionTime = 0;
    // A non-zero return means the wait failed, with the reason in err.
    if (korvanWaitEvents(fd, list, timerTimeoutMs(), &eventId, &eventData, &productionTime, &err) != 0) {
        switch (err) {
        case KORVAN_ERR_WAIT_INTERRUPTED:
            return RUNVEX_INTERRUPT_KORVAN_TIMER;
        case KORVAN_ERR_WAIT_TIMEOUT:
            return RUNVEX_TIMEOUT_KORVAN_TIMER;
        // On event overflow, nbEventMax overruns are reported and the queue is flushed so the next
        // wait sees fresh events.
        case KORVAN_ERR_EVENT_OVERFLOW:
            std::printf(kOverflow, nbEventMax);
            runvexNoteOverrun(static_cast<uint64_t>(nbEventMax));
            runvexFlushTimer(fd, list, runvexTimerResetError);
            return RUNVEX_CLK_OVERFLOW;
        default:
            std::fprintf(stderr, kTimerError, eventId, err);
            runvexNoteDriverError(err);
            return RUNVEX_TIMER_KORVAN_ERROR;
        }
    }
    korvanU32 queued = 0;
    // A failed count is noted, but queued stays 0, so the cycle still counts as on time.
    if (korvanGetQueuedEventsNumber(fd, list, &queued, &err) != 0)
        runvexNoteDriverError(err);
    if (queued == 0)
        return RUNVEX_NO_ERROR;
    // Events still queued: the previous cycles overran the period.
    std::printf(kOverflow, static_cast<int>(queued));
    runvexNoteOverrun(queued);
    runvexFlushTimer(fd, list, kQueuedResetError);
    return RUNVEX_CLK_OVERFLOW;
}

// Any other clock type takes the processor-clock path.
bool cardTimer() { return timerKorvan.typeOfClk == KORVAN_CLOCK; }

} // namespace

extern "C" {

// Returns 0 on success. On failure it prints failureFormat with the driver code and notes the code
// both as a driver error and as unanswered.
int runvexFlushTimer(korvanFd fd, korvanEventsList list, const char *failureFormat) {
    korvanU32 err = 0;
    if (korvanFlushEvent(fd, list, timerKorvan.idTimerKorvan, &err) == 0)
        return 0;
    std::fprintf(stderr, failureFormat, err);
    runvexNoteDriverError(err);
    runvexNoteUnanswered(err);
    return -1;
}

t_error wait_next_step(korvanFd fd, korvanEventsList list) {
    if (cardTimer())
        return waitTimerEvent(fd, list);
    // getFirstTime 0 means there is no reference. cpSynchro restarts at 1, so the first deadline
    // falls one period after this instant.
    if (getFirstTime == 0) {
        cpSynchro = 1;
        getFirstTime = 1;
        clock_gettime(clk_id, &first);
    }
    return RUNVEX_NO_ERROR;
}

t_error wait_time(void) {
    const uint64_t periodNs = timerKorvan.valuePeriod * kNsPerUs;
    // A zero period means no pacing at all.
    if (cardTimer() || periodNs == 0)
        return RUNVEX_NO_ERROR;
    // With a 1000 us period and cpSynchro 3, the deadline is 3,000,000 ns after the reference.
    const int64_t targetNs = static_cast<int64_t>(periodNs * cpSynchro);
    clock_gettime(clk_id, &cur);
    const int64_t elapsedNs = system_elapse(&first, &cur);
    if (elapsedNs <= targetNs) {
        // Absolute schedule: cycle n starts at the reference + n periods, so no drift.
        timespec target{};
        // TIMER_ABSTIME needs an absolute time on clk_id, so the reference is folded into
        // nanoseconds with the offset and split back.
        nsToTimespec(&target, static_cast<uint64_t>(first.tv_sec) * 1000000000ull +
                                  static_cast<uint64_t>(first.tv_nsec) + static_cast<uint64_t>(targetNs));
        // clock_nanosleep returns its error code rather than setting errno. An interrupted sleep
        // resumes toward the same deadline only while cflag stays set.
        while (clock_nanosleep(clk_id, TIMER_ABSTIME, &target, nullptr) == EINTR && cflag) {
        }
        return RUNVEX_NO_ERROR;
    }
    // Clearing getFirstTime makes the next wait_next_step take a new reference, restarting the
    // schedule.
    getFirstTime = 0;
    // With a 1,000,000 ns period and a 3,000,000 ns target, an elapsed 4,500,000 ns gives
    // 1,500,000 / 1,000,000 + 1 = 2 overruns.
    const int64_t overflow = (elapsedNs - targetNs) / static_cast<int64_t>(periodNs) + 1;
    std::printf(kOverflow, static_cast<int>(overflow));
    runvexNoteOverrun(static_cast<uint64_t>(overflow));
    return RUNVEX_CLK_OVERFLOW;
}

} // extern "C"
