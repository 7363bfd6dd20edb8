/*
 * Application message access: the accessors handed to the application library, and the
 * lookup of a message by name.
 */
#ifndef RUNVEX_VISTASPLUS_H
#define RUNVEX_VISTASPLUS_H

#include <stddef.h>

#include "lynkwr/inOutTable.h"

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Binary search of idt between firstIndex and lastIndex of a table in strcmp order of idt.
 * Returns 0 and sets *pIndex when found; else -1 with *pErrorCode 1 (not found) or 17
 * (invalid arguments or range).
 */
int runvexGetIndex(inOutTableStrct *table, unsigned nbElements, const char *idt, unsigned firstIndex,
                   unsigned lastIndex, unsigned *pIndex, unsigned *pErrorCode);

/*
 * Builds the name indexes of the input and output tables. The setup library sorts each
 * frame kind of a table separately, so a table as a whole need not be in name order; the
 * accessors search these indexes and find every entry whatever the grouping.
 */
void runvexBuildIndex(void);

t_error cVistasPlusInit(const char *idt, unsigned *pError);
t_error cVistasPlusRead(const char *idt, size_t size, void *data, unsigned *pError);
t_error cVistasPlusWrite(const char *idt, size_t size, void *data, unsigned *pError);
t_error cVistasPlusReset(const char *idt, unsigned *pError);

#ifdef __cplusplus
}
#endif

#endif
