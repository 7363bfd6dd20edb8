/*
 * Loads the setup and application shared libraries with dlopen after a check of the file, and
 * binds them. The setup library's getters fill the runtime's table, count and timer globals; the
 * application library supplies the entry points the lifecycle calls. Open, init and close each
 * return a failure code proper to the library and also store it in *err. Init looks symbols up in
 * the handle, so a null handle fails it.
 */
#include "runvexBinding.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

#include "runvexLibraryFile.h"
#include "runvexState.h"
#include "runvexVistasplus.h"

namespace {

const char *const kOpenFailed = "dlopen of %s failed with error : %s\n";
const char *const kTruncatedLibrary = "the file is shorter than its ELF headers declare";
const char *const kSymbolMissing = "dlsym of %s failed with error : %s\n";
const char *const kBareName =
    "a name without a slash is searched on the library path, not in the current folder: "
    "write ./%s\n";

// dlopen looks for a name without a slash on the library path only; a user who meant the
// file of that name in the current folder is told how to name it.
void explainBareName(const char *path) {
    // Only a slash-free path that names an existing file in the current folder gets the hint;
    // every other failure is left to the loader's text.
    if (std::strchr(path, '/') != nullptr || access(path, F_OK) != 0)
        return;
    std::fprintf(stderr, kBareName, path);
}

// Signatures of the setup library's functions: one initialiser, the count getters, the table
// getters and the timer getter.
typedef void (*f_config_init)(void);
typedef int (*f_get_count)(void);
typedef inOutTableStrct *(*f_get_table)(void);
typedef timerStrct (*f_get_timer)(void);

// The handle is nulled first, so after any failure the caller holds no stale handle.
t_error openLibrary(void **lib, const char *path, t_error failure, unsigned *err) {
    *lib = nullptr;
    // A file that runvexLibraryComplete rejects is reported as truncated without reaching dlopen.
    if (!runvexLibraryComplete(path)) {
        std::fprintf(stderr, kOpenFailed, path, kTruncatedLibrary);
        *err = failure;
        return failure;
    }
    // dlerror is cleared so the text read after a failed dlopen belongs to this call; RTLD_NOW
    // resolves every symbol now, so an unresolved symbol fails the open rather than a later call.
    dlerror();
    *lib = dlopen(path, RTLD_NOW);
    if (*lib) {
        *err = RUNVEX_NO_ERROR;
        return RUNVEX_NO_ERROR;
    }
    if (const char *text = dlerror())
        std::fprintf(stderr, kOpenFailed, path, text);
    explainBareName(path);
    *err = failure;
    return failure;
}

// A null handle counts as closed; a loader message pending after dlclose also makes the close
// fail, even when dlclose returned 0.
t_error closeLibrary(void *lib, t_error failure, unsigned *err) {
    dlerror();
    const int closed = lib ? dlclose(lib) : 0;
    const char *text = dlerror();
    *err = (closed != 0 || text) ? failure : RUNVEX_NO_ERROR;
    return static_cast<t_error>(*err);
}

// Looks a setup symbol up, printing the loader's reason when it is missing.
template <class F> bool setupSymbol(void *lib, const char *name, F *function) {
    // Clearing first lets a loader error be seen apart from the address; a null address and an
    // error both count as missing, and the loader's text, when there is one, is printed.
    dlerror();
    void *address = dlsym(lib, name);
    const char *text = dlerror();
    if (!address || text) {
        std::fprintf(stderr, kSymbolMissing, name, text ? text : "");
        return false;
    }
    *function = reinterpret_cast<F>(address);
    return true;
}

// Prints nothing; on a miss *function is still assigned, to null.
template <class F> bool appSymbol(void *lib, const char *name, F *function) {
    void *address = dlsym(lib, name);
    *function = reinterpret_cast<F>(address);
    return address != nullptr;
}

// Each symbol is used as soon as it is found, in the order the setup library expects.
bool bindSetup(void *lib) {
    // configInit runs before any getter, and each getter runs as soon as it is found; a missing
    // symbol stops here with the earlier globals already set.
    f_config_init configInit = nullptr;
    f_get_count count = nullptr;
    f_get_table table = nullptr;
    f_get_timer timer = nullptr;
    if (!setupSymbol(lib, "configInit", &configInit))
        return false;
    configInit();
    if (!setupSymbol(lib, "getNbBufferIn", &count))
        return false;
    nbBufferIn = count();
    if (!setupSymbol(lib, "getNbBufferOut", &count))
        return false;
    nbBufferOut = count();
    if (!setupSymbol(lib, "getNbBufferSystem", &count))
        return false;
    nbBufferSystem = count();
    if (!setupSymbol(lib, "getTableOut", &table))
        return false;
    tableOut = table();
    if (!setupSymbol(lib, "getTableIn", &table))
        return false;
    tableIn = table();
    if (!setupSymbol(lib, "getTableSys", &table))
        return false;
    tableSys = table();
    if (!setupSymbol(lib, "getTimerKorvan", &timer))
        return false;
    timerKorvan = timer();
    return true;
}

} // namespace

extern "C" {

t_error runvexSetupOpen(void **lib, const char *path, unsigned *err) {
    return openLibrary(lib, path, RUNVEX_ERROR_OPEN_SETUP_LIB, err);
}

t_error runvexAppOpen(void **lib, const char *path, unsigned *err) {
    return openLibrary(lib, path, RUNVEX_ERROR_OPEN_APP_LIB, err);
}

// A null handle or a missing setup symbol gives RUNVEX_ERROR_INIT_SETUP_LIB; runvexBuildIndex runs
// only once every table, count and the timer are in place.
t_error runvexSetupInit(void *lib, unsigned *err) {
    const bool bound = lib && bindSetup(lib);
    if (bound)
        runvexBuildIndex();
    *err = bound ? RUNVEX_NO_ERROR : RUNVEX_ERROR_INIT_SETUP_LIB;
    return static_cast<t_error>(*err);
}

// The && chain stops at the first missing entry point: those before it stay bound and the missing
// one is left null, which is why doReset tests resetApp.
t_error runvexAppInit(void *lib, unsigned *err) {
    const bool bound = lib && appSymbol(lib, "bindFunc", &bindFunc) && appSymbol(lib, "initApp", &initApp) &&
                       appSymbol(lib, "stepApp", &stepApp) && appSymbol(lib, "resetApp", &resetApp);
    *err = bound ? RUNVEX_NO_ERROR : RUNVEX_ERROR_INIT_APP_LIB;
    return static_cast<t_error>(*err);
}

t_error runvexSetupClose(void *lib, unsigned *err) {
    return closeLibrary(lib, RUNVEX_ERROR_CLOSE_SETUP_LIB, err);
}

t_error runvexAppClose(void *lib, unsigned *err) {
    return closeLibrary(lib, RUNVEX_ERROR_CLOSE_APP_LIB, err);
}

} // extern "C"
