// The loader's operations in sequence: list interfaces, memory check, hardware version,
// reset, RAM load and flash load.
#ifndef XLD_LOADER_H
#define XLD_LOADER_H

#include "xld_error.h"
#include "xld_opt_parse.h"

// Runs the operation the options select. 0 success, 1 failure with a loader error in err
// and, when a context is given, the lines that say where and why.
int korvanSystemInit(xld_itf *options, int *err, xld_context *context = nullptr);

#endif
