/*
 * Card input/output: moves the application's messages between its tables and the card
 * driver, keeps the FIFO of polled inputs, prepares and releases the card handles.
 */
#ifndef RUNVEX_CARD_H
#define RUNVEX_CARD_H

#include <stdio.h>

#include "korvan/korvan.h"
#include "lynkwr/inOutTable.h"
#include "runvexOpt.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Device every table entry and the card timer open. */
extern const char *const runvexCardDevice;

/* Opens a handle on the device; 0, or -1 with the driver's reason kept for the context. */
int runvexOpenDevice(korvanFd *fd);

/*
 * Follows "Driver open error" where an open failed: the device opened, then what the
 * driver said of it: no device file (how to start a virtual card), a device that does
 * not answer (a stopped card), or the driver's code.
 */
void runvexDispOpenContext(void);

/* Prints a code's text and, after "Driver open error", the context of the failed open. */
void runvexDispCardErr(t_error error);

/* 0 when every one of count entries has a frame buffer, else -1. */
int runvexTableUsable(const inOutTableStrct *table, int count);

/* Open and close an entry's handle; on failure *pError gets 12 (open) or 13 (close). */
int cKorvanInit(inOutTableStrct *table, unsigned index, unsigned *pError);
int cKorvanReset(inOutTableStrct *table, unsigned index, unsigned *pError);

/* One frame between an entry and the card; *pError gets the driver's error. 0 or -1. */
int cKorvanRead(inOutTableStrct *table, unsigned index, unsigned *pError, int first_read);
int cKorvanWrite(inOutTableStrct *table, unsigned index, unsigned *pError);

/* FIFO positions of a polled input. */
void check_position_rw(inOutTableStrct *table, unsigned index);
void update_position_w(inOutTableStrct *table, unsigned index);
void update_position_r(inOutTableStrct *table, unsigned index);

/* Every input read from the card before the step; every set output written after it. */
void processReadCard(FILE *log, const runvexOpt *opt);
void processWriteCard(FILE *log, const runvexOpt *opt);

/* Opens the handles of the input and output entries and sends the frameIO_ outputs. */
t_error korvanInitBuffer(unsigned *err);
/* Closes the handle of input entry 0, or of output entry 0 when there is no input. */
t_error korvanResetBuffer(unsigned *err);

#ifdef __cplusplus
}
#endif

#endif
