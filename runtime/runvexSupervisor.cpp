/*
 * Reads the overseer's order word from system entry 0, moves runvex_state through a fixed
 * transition table and writes the answering status word to entry 1. update_state is called once
 * per cycle; runvexNextState is the table lookup it relies on, with no effect beyond its pointer
 * arguments.
 */
#include "runvexSupervisor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runvexCard.h"
#include "runvexState.h"

namespace {

const char *const kNoOrder = "Lynkware did not receive an order";
const char *const kOrderReceived = "Lynkware received an order 0x%x\n";
const char *const kStatusSent = "\tLynkware sends status 0x%x\n";

struct Transition {
    int order;
    int before;
    int after;
    int status;
    // A value of -1 leaves trigger_step as it is; 0 or 1 overwrite it.
    int triggerStep; // -1: unchanged
};

// Each row is an order and state pair. For example, DO_STEP from PAUSED goes to STEPPING with
// trigger_step 1, and the next DO_STEP goes back to PAUSED with trigger_step 0.
const Transition kTransitions[] = {
    {DO_RUN, RUNVEX_STATE_PAUSED, RUNVEX_STATE_RUNNING, IN_RUN, -1},
    {DO_STEP, RUNVEX_STATE_PAUSED, RUNVEX_STATE_STEPPING, IN_STEP, 1},
    {DO_STEP, RUNVEX_STATE_STEPPING, RUNVEX_STATE_PAUSED, IN_PAUSE, 0},
    {DO_PAUSE, RUNVEX_STATE_RUNNING, RUNVEX_STATE_PAUSED, IN_PAUSE, -1},
    {DO_RESET, RUNVEX_STATE_PAUSED, RUNVEX_STATE_STOPPING, IN_STANDBY, -1},
};

bool hasEntry(unsigned index) {
    return tableSys && static_cast<unsigned>(nbBufferSystem) > index && tableSys[index].pBufferAddr;
}

// Without an order entry there is never an order.
bool readOrder() {
    unsigned err = 0;
    return hasEntry(RUNVEX_ORDER_ENTRY) && cKorvanRead(tableSys, RUNVEX_ORDER_ENTRY, &err, 1) == 0;
}

int32_t wordAt(unsigned index) {
    int32_t word = 0;
    // memcpy reads the word without assuming the buffer is aligned for int32_t.
    std::memcpy(&word, tableSys[index].pBufferAddr, sizeof word);
    return word;
}

void sendStatus(int32_t status) {
    std::printf(kStatusSent, static_cast<unsigned>(status));
    if (!hasEntry(RUNVEX_STATUS_ENTRY))
        return;
    std::memcpy(tableSys[RUNVEX_STATUS_ENTRY].pBufferAddr, &status, sizeof status);
    unsigned err = 0;
    cKorvanWrite(tableSys, RUNVEX_STATUS_ENTRY, &err); // a lost status is not reported
}

} // namespace

extern "C" {

int runvexNextState(int order, int state, int *triggerStep, int *status) {
    for (const Transition &t : kTransitions) {
        // The first row matching both the order and the state wins.
        if (t.order == order && t.before == state) {
            if (t.triggerStep >= 0)
                *triggerStep = t.triggerStep;
            *status = t.status;
            return t.after;
        }
    }
    *status = LYNKWARE_STATUS;
    return state;
}

void update_state(void) {
    // With no order and no step under way, no status is sent. During a step, a failed read still
    // goes on with the word left in the buffer, or with SUPERVISOR_ORDERS when there is no order
    // entry.
    if (!readOrder() && trigger_step == 0) {
        std::puts(kNoOrder);
        return;
    }
    // A step under way repeats the last order the buffer holds.
    const int32_t order = hasEntry(RUNVEX_ORDER_ENTRY) ? wordAt(RUNVEX_ORDER_ENTRY) : SUPERVISOR_ORDERS;
    std::printf(kOrderReceived, static_cast<unsigned>(order));
    int status = LYNKWARE_STATUS;
    runvex_state = runvexNextState(order, runvex_state, &trigger_step, &status);
    sendStatus(status);
}

} // extern "C"
