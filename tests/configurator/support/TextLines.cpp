/*
 * Splits text at line feeds using getline; a final line feed adds no empty line, and empty text
 * gives an empty vector.
 */
#include "support/TextLines.h"

#include <sstream>

namespace mwr_test {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace mwr_test
