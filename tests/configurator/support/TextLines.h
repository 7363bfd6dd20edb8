#pragma once
// Generated texts compared line by line.
#include <string>
#include <vector>

namespace mwr_test {

// The lines of a text, without their line feeds; line n is at index n - 1.
std::vector<std::string> splitLines(const std::string& text);

} // namespace mwr_test
