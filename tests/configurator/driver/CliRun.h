#pragma once
// Runs the built korvan_meshwright as a user would, in a folder of its own, and keeps what it
// printed and its exit status.
#include "support/SourceFiles.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

namespace cli {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

using mwr_test::TempFolder;

ProgramRun runMeshwright(const std::vector<std::string>& arguments, const std::string& workDir);

bool fileExists(const std::string& path);
std::string readFile(const std::string& path);
using mwr_test::writeText;

// The usage text, byte for byte.
extern const char* const USAGE_TEXT;

} // namespace cli
