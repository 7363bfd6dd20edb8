/* The traffic log and two debugging helpers offered to the loaded libraries. */
#ifndef RUNVEX_MONITORING_H
#define RUNVEX_MONITORING_H

#include <stdint.h>
#include <stdio.h>

#include "lynkwr/inOutTable.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Direction of a logged frame (getData's dataInOut). */
#define RUNVEX_LOG_OUT 0u
#define RUNVEX_LOG_IN 1u

/* Lines written to the log so far; the first line is number 0. */
extern int nb_frame;

/* Creates (or empties) the log and writes its title; null when it cannot be opened. */
FILE *createLogFile(char *nameFile);

/* Writes the local time, as asctime gives it, then a tab. */
int insertTime(FILE *log);

/* Writes one line for the frame of entry index: counter, time, name, direction, bytes. */
int getData(FILE *log, inOutTableStrct *table, unsigned index, unsigned typeOfData, unsigned dataInOut,
            unsigned activeTime);

/* Dumps a frame to the error stream, marking the start and end of the payload. */
void afficherTrame(uint8_t *trame, int taille, unsigned index, unsigned payloadIndex, unsigned payloadSize);

/* Converts 2 * size hexadecimal characters of value into size bytes; returns 2 * size. */
int write_str(char *pDst, char *value, unsigned size);

#ifdef __cplusplus
}
#endif

#endif
