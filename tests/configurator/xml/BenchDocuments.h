#pragma once
// Bench documents for the reader and validator tests: the base bench of data/ and the small
// text edits that turn it into one faulty document per case.
#include <string>

namespace mwr_test {

std::string sourcePath(const std::string& relative);
std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);

// The valid base bench every case starts from.
std::string baseBench();

// `text` with the first occurrence of `find` replaced; throws std::logic_error when `find`
// is absent, so that a stale case fails loudly instead of testing the base bench.
std::string replaceOnce(const std::string& text, const std::string& find, const std::string& replace);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return d_path + "/" + name; }

private:
    std::string d_path;
};

} // namespace mwr_test
