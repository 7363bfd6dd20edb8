// The loader's operations in sequence: list interfaces, memory check, hardware version,
// reset, RAM load and flash load.
#ifndef XLD_LOADER_H
#define XLD_LOADER_H

#include "xld_opt_parse.h"

// Runs the operation the options select. 0 success, 1 failure with a loader error in err.
int korvanSystemInit(xld_itf *options, int *err);

#endif
