/*
 * Prints a progress line only when the verbose level is exactly 1.
 */
#include "model/LogTracer.h"

#include <iostream>

namespace mwr {

void LogTracer::trace(const std::string& line) const {
    if (isVerbose())
        std::cout << line << '\n';
}

} // namespace mwr
