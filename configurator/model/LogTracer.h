#pragma once
// The verbose switch of one run: progress lines are printed on standard output only at
// level 1 (option -V).
#include <string>

namespace mwr {

class LogTracer {
public:
    int d_ll = 0;

    bool isVerbose() const { return d_ll == 1; }
    // Writes the line and a line end on standard output when verbose.
    void trace(const std::string& line) const;
};

} // namespace mwr
