/*
 * Moves frames between the setup library's input and output tables and the card driver, once per
 * step. processReadCard walks tableIn, draining polled entries into a circular FIFO of slotCount
 * slots and reading one-shot entries once; processWriteCard sends sampled outputs and flagged
 * queued outputs. korvanInitBuffer must run before either, opening one handle per entry, and
 * korvanResetBuffer releases the first. Per-entry state (p_read, p_write, firstCall, hardError) is
 * shared with the application through the tables, and lastOpenFailure keeps the driver's reason
 * for the latest failed open.
 */
#include "runvexCard.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runvexError.h"
#include "runvexFrame.h"
#include "runvexMonitoring.h"
#include "runvexOutcome.h"
#include "runvexState.h"

extern "C" const char *const runvexCardDevice = "/dev/korvan0";

namespace {

// Printed with the entry's idt and the driver's error in hexadecimal.
const char *const kReadError = "Hardware error - Reading process - Message <%s> - Code:%08X\n";
const char *const kWriteError = "\tHardware error - Writing process - Message <%s> - Code:%08X\n";
const char *const kFifoFull = "The software fifo is full for message <%s>\n";
const char *const kUnknownType = "Hardware error -Type of message for <%s> is unknown\n";
const char *const kOpenDevice = "\tdevice: %s\n";
const char *const kStartVirtualCard =
    "\tno such device file: on a bench without cards, start korvan_vcard (the virtual card) and\n"
    "\tcheck that KORVAN_VCARD_DIR names the same folder for korvan_vcard and for runvex\n";
const char *const kCardNotAnswering =
    "\tthe card does not answer: its device is there but nothing answered the open in time\n"
    "\t(a stopped or hung korvan_vcard, or one killed without removing its socket)\n";
const char *const kOpenRefused = "\tthe driver refused the open - code : %08x\n";

// The driver's error of the last open that failed: what the device looked like then.
korvanU32 lastOpenFailure = KORVAN_ERR_NONE;

// Outputs whose name starts with this are sent once when the handles are prepared.
const char *const kFrameIoPrefix = "frameIO_";

// Slots of an entry; a table that claims none still has the one its buffer starts with.
int slotCount(const inOutTableStrct &entry) { return entry.nbMsgMax > 0 ? entry.nbMsgMax : 1; }

// KORVAN_ERR_NO_FRAME only means the card had nothing waiting for the entry, so it is not reported
// as a failure.
bool driverFailure(unsigned driverError) {
    return driverError != KORVAN_ERR_NONE && driverError != KORVAN_ERR_NO_FRAME;
}

// Logs only when monitoring is on, a log is open and hardError is still RUNVEX_NO_ERROR, so a
// frame stored with an error in hardError stays out of the log.
void logFrame(FILE *log, const runvexOpt *opt, inOutTableStrct *table, unsigned index, unsigned direction) {
    if (opt->monitoringOn && log && table[index].hardError == RUNVEX_NO_ERROR)
        getData(log, table, index, static_cast<unsigned>(opt->typeOfData), direction,
                static_cast<unsigned>(opt->monitoringTimeOn));
}

// Drains the entry until a read fails: each frame lands in slot p_write, which then advances
// modulo slotCount; only the first read passes first_read, so an empty card gives RUNVEX_NO_FRAME
// only when nothing came at all.
void readPolling(FILE *log, const runvexOpt *opt, unsigned index) {
    inOutTableStrct &entry = tableIn[index];
    int frames = 0;
    unsigned driverError = 0;
    while (cKorvanRead(tableIn, index, &driverError, frames == 0) == 0) {
        logFrame(log, opt, tableIn, index, RUNVEX_LOG_IN);
        entry.firstCall = 1;
        ++frames;
        update_position_w(tableIn, index);
        // Below a full lap, a write position that catches p_read pushes the read position on and
        // marks data lost. Example with 3 slots, p_read 1, p_write 0: the frame goes to slot 0,
        // p_write becomes 1, equals p_read, so p_read moves to 2.
        if (frames < slotCount(entry))
            check_position_rw(tableIn, index);
    }
    if (driverFailure(driverError))
        std::fprintf(stderr, kReadError, entry.idt, driverError);
    // From a full lap on, check_position_rw is skipped, so the read position is set here once the
    // drain ends.
    if (frames >= slotCount(entry)) {
        std::fprintf(stderr, kFifoFull, entry.idt);
        entry.hardError = RUNVEX_FIFO_FULL;
        // The FIFO now holds the newest frames, the oldest of them at the write position.
        entry.p_read = entry.p_write;
    }
}

// One read per step with first_read set, so an empty card leaves RUNVEX_NO_FRAME in hardError; the
// FIFO positions are not moved.
void readOnce(FILE *log, const runvexOpt *opt, unsigned index) {
    inOutTableStrct &entry = tableIn[index];
    unsigned driverError = 0;
    if (cKorvanRead(tableIn, index, &driverError, 1) == 0) {
        logFrame(log, opt, tableIn, index, RUNVEX_LOG_IN);
        entry.firstCall = 1;
    } else if (driverFailure(driverError)) {
        std::fprintf(stderr, kReadError, entry.idt, driverError);
    }
}

// Any driver code other than KORVAN_ERR_NONE on a failed write is printed, whereas reads keep an
// empty card quiet.
void writeOutput(FILE *log, const runvexOpt *opt, unsigned index) {
    unsigned driverError = 0;
    if (cKorvanWrite(tableOut, index, &driverError) == 0)
        logFrame(log, opt, tableOut, index, RUNVEX_LOG_OUT);
    else if (driverError != KORVAN_ERR_NONE)
        std::fprintf(stderr, kWriteError, tableOut[index].idt, driverError);
}

// Opens or closes an entry's handle; on failure *pError gets the runtime's code for it.
template <class DriverCall>
int handleCall(inOutTableStrct *table, unsigned *pError, t_error failure, DriverCall call) {
    // A null table fails with RUNVEX_INVALID_ARG before the call runs; otherwise a nonzero return
    // from call maps to failure and the driver's own code is not passed on.
    korvanU32 driverError = 0;
    if (!table)
        *pError = RUNVEX_INVALID_ARG;
    else if (call(&driverError) != 0)
        *pError = failure;
    else
        *pError = RUNVEX_NO_ERROR;
    return *pError == RUNVEX_NO_ERROR ? 0 : -1;
}

// Compares only the prefix's length, so any name starting with frameIO_ matches.
bool isFrameIo(const inOutTableStrct &entry) {
    return std::strncmp(entry.idt, kFrameIoPrefix, std::strlen(kFrameIoPrefix)) == 0;
}

} // namespace

extern "C" {

// Only a failure updates lastOpenFailure, so a later successful open leaves the earlier reason in
// place.
int runvexOpenDevice(korvanFd *fd) {
    korvanU32 driverError = KORVAN_ERR_NONE;
    if (korvanOpen(runvexCardDevice, 0, fd, &driverError) == 0)
        return 0;
    lastOpenFailure = driverError;
    return -1;
}

// Describes the latest failed open; when none has failed, the default case prints the refusal line
// with the initial KORVAN_ERR_NONE.
void runvexDispOpenContext(void) {
    std::fprintf(stderr, kOpenDevice, runvexCardDevice);
    switch (lastOpenFailure) {
    case KORVAN_ERR_NO_DEVICE:
        std::fputs(kStartVirtualCard, stderr);
        break;
    case KORVAN_ERR_LINK_LOST:
        std::fputs(kCardNotAnswering, stderr);
        break;
    default:
        std::fprintf(stderr, kOpenRefused, lastOpenFailure);
        break;
    }
}

// Only the open-failure code gets the extra context; every other code prints its text alone.
void runvexDispCardErr(t_error error) {
    runvexDispErr(error);
    if (error == RUNVEX_ERROR_KORVAN_INIT)
        runvexDispOpenContext();
}

// A null table passes when count is zero or less, since no entry is looked at; otherwise the first
// entry without pBufferAddr fails the table.
int runvexTableUsable(const inOutTableStrct *table, int count) {
    if (count > 0 && !table)
        return -1;
    for (int i = 0; i < count; ++i)
        if (!table[i].pBufferAddr)
            return -1;
    return 0;
}

// The lambda ignores its driver-error slot: the reason of a failed open goes to lastOpenFailure,
// and the entry's fd receives the new handle.
int cKorvanInit(inOutTableStrct *table, unsigned index, unsigned *pError) {
    return handleCall(table, pError, RUNVEX_ERROR_KORVAN_INIT,
                      [&](korvanU32 *) { return runvexOpenDevice(&table[index].fd); });
}

// Closes the entry's fd; a nonzero driver return becomes RUNVEX_ERROR_KORVAN_RESET.
int cKorvanReset(inOutTableStrct *table, unsigned index, unsigned *pError) {
    return handleCall(table, pError, RUNVEX_ERROR_KORVAN_RESET,
                      [&](korvanU32 *driverError) { return korvanClose(table[index].fd, driverError); });
}

// Reads into slot p_write of the entry's buffer, each slot writtenSize bytes; the read itself
// never moves p_write, a FIFO caller advances it.
int cKorvanRead(inOutTableStrct *table, unsigned index, unsigned *pError, int first_read) {
    if (!table) {
        *pError = RUNVEX_INVALID_ARG;
        return -1;
    }
    inOutTableStrct &entry = table[index];
    // hardError is cleared first, so after the call it reflects this read only.
    entry.hardError = RUNVEX_NO_ERROR;
    uint8_t *slot =
        static_cast<uint8_t *>(entry.pBufferAddr) + static_cast<size_t>(entry.p_write) * entry.writtenSize;
    korvanU32 driverError = 0;
    const int got =
        korvanRead(entry.fd, entry.korvanId, KORVAN_KIND_FRAME, slot, entry.writtenSize, 0, &driverError);
    *pError = driverError;
    // A short read fails like a negative one: with writtenSize 64, a read of 60 bytes is a failure
    // and nothing counts as stored.
    if (got < 0 || static_cast<uint32_t>(got) != entry.writtenSize) {
        runvexNoteDriverError(driverError);
        // An empty card is an error only on a first read; a later empty read just ends a drain
        // that already got frames.
        if (driverError == KORVAN_ERR_NO_FRAME)
            entry.hardError = first_read ? RUNVEX_NO_FRAME : RUNVEX_NO_ERROR;
        else
            entry.hardError = RUNVEX_ERROR_KORVAN_READ;
        return -1;
    }
    // A frame failing its checks is still stored; the error stays in hardError.
    if (entry.typeOfFrm == TYPE_FRM_A664P7 && check_IP_SIZE(table, index) == 0)
        check_SN(table, index);
    return 0;
}

// Sends the whole buffer from its start, not from a FIFO slot, and only a transfer of exactly
// writtenSize bytes counts as success.
int cKorvanWrite(inOutTableStrct *table, unsigned index, unsigned *pError) {
    if (!table) {
        *pError = RUNVEX_INVALID_ARG;
        return -1;
    }
    inOutTableStrct &entry = table[index];
    korvanU32 driverError = 0;
    const int sent = korvanWrite(entry.fd, entry.korvanId, KORVAN_KIND_FRAME, entry.pBufferAddr,
                                 entry.writtenSize, 0, &driverError);
    *pError = driverError;
    if (sent >= 0 && static_cast<uint32_t>(sent) == entry.writtenSize) {
        entry.hardError = RUNVEX_NO_ERROR;
        return 0;
    }
    entry.hardError = RUNVEX_ERROR_KORVAN_WRITE;
    runvexNoteDriverError(driverError);
    return -1;
}

// Does nothing until firstCall is 1, so p_write equal to p_read before any frame has come is not
// counted as an overrun.
void check_position_rw(inOutTableStrct *table, unsigned index) {
    inOutTableStrct &entry = table[index];
    if (entry.firstCall == 1 && entry.p_write == entry.p_read) {
        // The oldest unread frame is being overwritten.
        entry.hardError = RUNVEX_ERROR_DATA_LOST;
        entry.p_read = (entry.p_read + 1) % slotCount(entry);
    }
}

// Positions wrap at slotCount, so an entry with nbMsgMax 0 keeps its single slot at position 0.
void update_position_w(inOutTableStrct *table, unsigned index) {
    inOutTableStrct &entry = table[index];
    entry.p_write = (entry.p_write + 1) % slotCount(entry);
}

// Wraps like the write position: with 4 slots, position 3 becomes 0.
void update_position_r(inOutTableStrct *table, unsigned index) {
    inOutTableStrct &entry = table[index];
    entry.p_read = (entry.p_read + 1) % slotCount(entry);
}

// An entry of unknown message type is printed and skipped without stopping the walk.
void processReadCard(FILE *log, const runvexOpt *opt) {
    // A lost card ends the run: the entries after the one that found it are not read.
    for (int i = 0; i < nbBufferIn && !runvexCardLost(); ++i) {
        const unsigned index = static_cast<unsigned>(i);
        switch (tableIn[i].typeOfMsg) {
        case TYPE_MSG_POLLING:
            readPolling(log, opt, index);
            break;
        case TYPE_MSG_ONE_READING:
            readOnce(log, opt, index);
            break;
        default:
            std::fprintf(stderr, kUnknownType, tableIn[i].idt);
            break;
        }
    }
}

// Entries with an application error are skipped. A sampling output is sent every step once
// firstCall is 1; a queueing output only when flagToWrite is 1, and that flag is cleared whatever
// the write's outcome.
void processWriteCard(FILE *log, const runvexOpt *opt) {
    for (int i = 0; i < nbBufferOut; ++i) {
        inOutTableStrct &entry = tableOut[i];
        if (entry.appError != RUNVEX_NO_ERROR)
            continue;
        if (entry.typeOfMsg == TYPE_MSG_SAMPLING && entry.firstCall == 1) {
            writeOutput(log, opt, static_cast<unsigned>(i));
        } else if (entry.typeOfMsg == TYPE_MSG_QUEUEING && entry.flagToWrite == 1) {
            writeOutput(log, opt, static_cast<unsigned>(i));
            entry.flagToWrite = 0;
        }
    }
}

// Every buffer is checked before any handle opens, so a missing buffer gives RUNVEX_MEMORY_ERROR
// with nothing opened; then inputs and outputs open in table order, and the first failure returns
// its code.
t_error korvanInitBuffer(unsigned *err) {
    if (runvexTableUsable(tableIn, nbBufferIn) != 0 || runvexTableUsable(tableOut, nbBufferOut) != 0) {
        *err = RUNVEX_MEMORY_ERROR;
        return RUNVEX_MEMORY_ERROR;
    }
    for (int i = 0; i < nbBufferIn; ++i)
        if (cKorvanInit(tableIn, static_cast<unsigned>(i), err) != 0)
            return static_cast<t_error>(*err);
    for (int i = 0; i < nbBufferOut; ++i) {
        const unsigned index = static_cast<unsigned>(i);
        if (cKorvanInit(tableOut, index, err) != 0)
            return static_cast<t_error>(*err);
        unsigned driverError = 0;
        // A frameIO_ output is sent right after its own open, before later outputs are opened; a
        // failed send is reported as RUNVEX_ERROR_KORVAN_WRITE whatever the driver said.
        if (isFrameIo(tableOut[i]) && cKorvanWrite(tableOut, index, &driverError) != 0) {
            *err = RUNVEX_ERROR_KORVAN_WRITE;
            return RUNVEX_ERROR_KORVAN_WRITE;
        }
    }
    *err = RUNVEX_NO_ERROR;
    return RUNVEX_NO_ERROR;
}

// Only entry 0's handle is closed, of the inputs when there are any; with no entries at all
// nothing is closed and RUNVEX_NO_ERROR is returned.
t_error korvanResetBuffer(unsigned *err) {
    *err = RUNVEX_NO_ERROR;
    if (nbBufferIn > 0)
        cKorvanReset(tableIn, 0, err);
    else if (nbBufferOut > 0)
        cKorvanReset(tableOut, 0, err);
    return static_cast<t_error>(*err);
}

} // extern "C"
