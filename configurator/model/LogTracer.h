#pragma once
// Process-wide verbose switch: progress lines are printed only at level 1 (option -V).
#include <string>

namespace mwr {

class LogTracer {
public:
    static int d_ll;

    static bool isVerbose() { return d_ll == 1; }
    // Writes the line and a line end on standard output when verbose.
    static void trace(const std::string& line);
};

} // namespace mwr
