#pragma once
// Scratch folders for tests that write files.
#include <string>

namespace mwr_test {

// A fresh folder of its own under the system's temporary folder, removed with everything in
// it when the object goes. Folders never collide, so tests may run in parallel.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return d_path; }
    std::string file(const std::string& name) const { return d_path + "/" + name; }

private:
    std::string d_path;
};

} // namespace mwr_test
