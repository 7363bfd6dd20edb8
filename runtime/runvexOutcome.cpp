/*
 * Records, in state private to this file, whether the card was lost and with which code, and how
 * many cycles overran and by how many periods, so the loop can stop on a lost card and the run
 * reports once at its end. runvexResetOutcome puts all four values back to their start values.
 */
#include "runvexOutcome.h"

#include <cstdio>

namespace {

const char *const kCardLost = "The korvan card stopped answering (driver code %08x): stop execution\n";
const char *const kOverrunSummary = "Overruns: %llu cycles overran the period, %llu periods in all\n";

int cardLost = 0;
korvanU32 lostCode = KORVAN_ERR_NONE;
unsigned long long overrunCycles = 0;
unsigned long long overrunPeriods = 0;

} // namespace

extern "C" {

void runvexNoteDriverError(korvanU32 driverError) {
    // Only the lost-link code counts, and only the first loss is kept, so a later call never
    // replaces lostCode.
    if (driverError != KORVAN_ERR_LINK_LOST || cardLost)
        return;
    cardLost = 1;
    lostCode = driverError;
}

void runvexNoteUnanswered(korvanU32 driverError) {
    if (driverError != KORVAN_ERR_WAIT_TIMEOUT || cardLost)
        return;
    cardLost = 1;
    lostCode = driverError;
}

int runvexCardLost(void) { return cardLost; }

// Each call counts one cycle, whatever its length: two calls with 1 and 3 periods give 2 cycles
// and 4 periods.
void runvexNoteOverrun(uint64_t periods) {
    ++overrunCycles;
    overrunPeriods += periods;
}

int runvexReportOutcome(void) {
    if (cardLost)
        std::fprintf(stderr, kCardLost, lostCode);
    if (overrunCycles > 0)
        std::printf(kOverrunSummary, overrunCycles, overrunPeriods);
    return cardLost;
}

void runvexResetOutcome(void) {
    cardLost = 0;
    lostCode = KORVAN_ERR_NONE;
    overrunCycles = 0;
    overrunPeriods = 0;
}

} // extern "C"
