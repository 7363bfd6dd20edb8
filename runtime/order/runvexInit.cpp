/*
 * Binds the setup library, then the application library, hands the application the error printer
 * and card accessors, opens the card handles, then runs the application's own init; the first
 * failing step's code is returned.
 */
#include "runvexOrder.h"

#include "runvexBinding.h"
#include "runvexCard.h"
#include "runvexError.h"
#include "runvexState.h"
#include "runvexVistasplus.h"

extern "C" {

t_error libInit(runvexLibs *libs, unsigned *err) {
    const t_error result = runvexSetupInit(libs->setup, err);
    if (result != RUNVEX_NO_ERROR)
        return result;
    return runvexAppInit(libs->app, err);
}

t_error doInit(runvexLibs *libs, unsigned *err) {
    t_error result = libInit(libs, err);
    if (result != RUNVEX_NO_ERROR)
        return result;
    // bindFunc comes from runvexAppInit, so it is called only after libInit succeeded.
    bindFunc(runvexDispErr, cVistasPlusInit, cVistasPlusRead, cVistasPlusWrite, cVistasPlusReset);
    result = korvanInitBuffer(err);
    if (result != RUNVEX_NO_ERROR)
        return result;
    initApp();
    return RUNVEX_NO_ERROR;
}

} // extern "C"
