/*
 * Opens the setup library and, only if that worked, the application library; the first failure's
 * code is printed and returned.
 */
#include "runvexOrder.h"

#include "runvexBinding.h"
#include "runvexError.h"

extern "C" t_error doLoad(const runvexOpt *opt, runvexLibs *libs, unsigned *err) {
    t_error result = runvexSetupOpen(&libs->setup, opt->setup, err);
    if (result == RUNVEX_NO_ERROR)
        result = runvexAppOpen(&libs->app, opt->app, err);
    if (result != RUNVEX_NO_ERROR)
        runvexDispErr(result);
    return result;
}
