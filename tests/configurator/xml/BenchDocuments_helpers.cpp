#include "BenchDocuments.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mwr_test {

std::string sourcePath(const std::string& relative) {
    return std::string(KORVAN_SOURCE_DIR) + "/" + relative;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::logic_error("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::logic_error("cannot write " + path);
    }
}

std::string baseBench() { return readText(sourcePath("tests/configurator/xml/data/base_bench.xml")); }

std::string replaceOnce(const std::string& text, const std::string& find, const std::string& replace) {
    const std::size_t at = text.find(find);
    if (at == std::string::npos) {
        throw std::logic_error("text to replace not found: " + find);
    }
    return text.substr(0, at) + replace + text.substr(at + find.size());
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mwr_xml_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::logic_error("cannot create a temporary folder");
    }
    d_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(d_path, ignored);
}

} // namespace mwr_test
