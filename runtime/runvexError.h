/* Texts of the runtime's result codes. */
#ifndef RUNVEX_ERROR_H
#define RUNVEX_ERROR_H

#include "lynkwr/inOutTable.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The text of a code ("Unknown error\n" for any value outside the table). */
const char *runvexErrText(t_error error);

/* Writes the text of a code to the error stream. Handed to the application as f_mic_disp. */
void runvexDispErr(t_error error);

#ifdef __cplusplus
}
#endif

#endif
