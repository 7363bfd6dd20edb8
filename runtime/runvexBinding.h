/*
 * Binding of the setup library (message tables and clock) and of the application library
 * (entry points) loaded at run time.
 */
#ifndef RUNVEX_BINDING_H
#define RUNVEX_BINDING_H

#include "lynkwr/inOutTable.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Open a library with every symbol resolved at once; 19 (setup) or 22 (application). */
t_error runvexSetupOpen(void **lib, const char *path, unsigned *err);
t_error runvexAppOpen(void **lib, const char *path, unsigned *err);

/* Take the tables and clock from the setup library (20 on a missing symbol). */
t_error runvexSetupInit(void *lib, unsigned *err);
/* Take the application's entry points (23 on a missing symbol). */
t_error runvexAppInit(void *lib, unsigned *err);

/* Close a library; 21 (setup) or 24 (application) when the loader reports an error. */
t_error runvexSetupClose(void *lib, unsigned *err);
t_error runvexAppClose(void *lib, unsigned *err);

#ifdef __cplusplus
}
#endif

#endif
