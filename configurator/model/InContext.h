#pragma once
// Gives the errors of a piece of work the bench element it works on. The innermost element
// that knows it wins: an error that already has a context keeps it on its way out.
#include "model/Exceptions.h"

namespace mwr {

// Runs body(); a configurator error leaving it without a context takes describe()'s, made
// only then, so the words cost nothing when all goes well.
template <typename Describe, typename Body>
auto inContext(Describe&& describe, Body&& body) -> decltype(body()) {
    try {
        return body();
    } catch (mwr_exception& error) {
        if (!error.context)
            error.context = describe();
        throw;
    }
}

// Runs body(); a configurator error leaving it without a cause takes cause()'s, made only
// then; an empty text adds none.
template <typename Cause, typename Body> auto withCause(Cause&& cause, Body&& body) -> decltype(body()) {
    try {
        return body();
    } catch (mwr_exception& error) {
        if (error.cause.empty())
            error.cause = cause();
        throw;
    }
}

} // namespace mwr
