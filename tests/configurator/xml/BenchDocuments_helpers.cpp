/*
 * Loads the base bench from its source-tree path and replaces text in it, so every faulty document
 * is the base bench plus exact edits.
 */
#include "BenchDocuments.h"

#include <stdexcept>

namespace mwr_test {

std::string baseBench() { return readText(sourcePath("tests/configurator/xml/data/base_bench.xml")); }

std::string replaceOnce(const std::string& text, const std::string& find, const std::string& replace) {
    const std::size_t at = text.find(find);
    if (at == std::string::npos) {
        throw std::logic_error("text to replace not found: " + find);
    }
    // Only the first occurrence changes; later identical text stays as it was.
    return text.substr(0, at) + replace + text.substr(at + find.size());
}

} // namespace mwr_test
