#include "runvexOrder.h"

#include "runvexBinding.h"
#include "runvexError.h"

extern "C" t_error doUnload(runvexLibs *libs, unsigned *err) {
    unsigned appErr = RUNVEX_NO_ERROR;
    const t_error setup = runvexSetupClose(libs->setup, err);
    if (setup != RUNVEX_NO_ERROR)
        runvexDispErr(setup);
    const t_error app = runvexAppClose(libs->app, &appErr);
    if (app != RUNVEX_NO_ERROR)
        runvexDispErr(app);
    libs->setup = nullptr;
    libs->app = nullptr;
    // A failed setup close is not hidden by a successful application close.
    const t_error result = setup != RUNVEX_NO_ERROR ? setup : app;
    *err = result;
    return result;
}
