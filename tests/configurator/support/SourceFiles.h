#pragma once
// Files of the source tree and whole-file reads and writes for tests.
#include <map>
#include <string>
#include <vector>

namespace mwr_test {

// The path of a file given relative to the source folder.
std::string sourcePath(const std::string& relative);
// The whole file; throws std::logic_error when it cannot be read.
std::string readText(const std::string& path);
// Writes the whole file; throws std::logic_error when it cannot be written.
void writeText(const std::string& path, const std::string& text);
// Every regular file below the folder, by its path relative to the folder.
std::map<std::string, std::string> readTree(const std::string& folder);
// The files below the folder, by path relative to it, that a writer of the configurator keeps
// only while it writes: temporaries ("NAME.tmp.TAIL") and folder locks. None are left after a
// run, good or failed.
std::vector<std::string> writersLeftovers(const std::string& folder);

} // namespace mwr_test
