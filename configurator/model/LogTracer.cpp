#include "model/LogTracer.h"

#include <iostream>

namespace mwr {

int LogTracer::d_ll = 0;

void LogTracer::trace(const std::string& line) {
    if (isVerbose())
        std::cout << line << '\n';
}

} // namespace mwr
