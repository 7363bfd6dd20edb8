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

// Texts the program prints, byte for byte, that several tests expect.
inline const std::string NO_ENTRY_WARNING =
    "Warning : the \"-e\" option is not filled, therefore the configuration file will not be "
    "generated.\n";
inline const std::string RUN_DONE = "Congrats, everything ended well, thanks for using the meshwright\n";
inline const std::string READ_ERROR_HEADER = "There was an issue during the reading/parsing of the file :\n";

} // namespace cli
