/*
 * Creates a fresh folder under the system temporary folder and removes it, with everything in it,
 * when the object is destroyed.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace mwr_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mwr_test_XXXXXX").string();
    // mkdtemp rewrites the X characters of pattern in place, so afterwards pattern holds the path
    // of the folder it created.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    d_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(d_path, ignored);
}

} // namespace mwr_test
