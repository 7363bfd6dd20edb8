#pragma once
// A warning about the bench: something the configurator accepts and builds as written, but
// that is likely not what the bench engineer meant. The run goes on and its outputs are
// those of the same bench without the warning; the text and the line that leads to the
// element are printed on standard error.
#include "model/ErrorContext.h"

#include <string>

namespace mwr {

struct BenchWarning {
    std::string text;
    // The element the warning is about.
    ErrorContext context;
};

} // namespace mwr
