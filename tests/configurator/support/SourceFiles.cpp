#include "support/SourceFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mwr_test {

std::string sourcePath(const std::string& relative) {
    return std::string(KORVAN_SOURCE_DIR) + "/" + relative;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::logic_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::logic_error("cannot write " + path);
}

} // namespace mwr_test
