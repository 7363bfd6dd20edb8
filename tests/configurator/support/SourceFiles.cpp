/*
 * Provides whole-file reads and writes for tests, paths under the source folder, and views of a
 * folder's files. readTree loads every regular file into a map keyed by relative path, so two
 * trees compare in one step. writersLeftovers lists the temporaries and lock files found below a
 * folder.
 */
#include "support/SourceFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mwr_test {

std::string sourcePath(const std::string& relative) {
    return std::string(KORVAN_SOURCE_DIR) + "/" + relative;
}

std::string readText(const std::string& path) {
    // Binary mode keeps the bytes as they are, so no newline is translated on read or on write.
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
    // The stream is checked after the write, so both a failed open and a failed write throw.
    if (!out)
        throw std::logic_error("cannot write " + path);
}

std::map<std::string, std::string> readTree(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = readText(entry.path().string());
    return files;
}

} // namespace mwr_test

namespace mwr_test {

std::vector<std::string> writersLeftovers(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Any name containing ".tmp." counts, as does the exact lock name. Directories are checked
        // too, since the entries are not filtered to regular files.
        if (name.find(".tmp.") != std::string::npos || name == ".korvan_meshwright.lock")
            left.push_back(fs::relative(entry.path(), folder).string());
    }
    return left;
}

} // namespace mwr_test
