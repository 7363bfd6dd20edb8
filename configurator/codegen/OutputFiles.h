#pragma once
// Where generated files go, and how they are written: every text of one output directory is
// rendered first and written only when none of them failed, each file replacing an older one.
#include <string>
#include <vector>

namespace mwr {

struct GeneratedFile {
    std::string name; // file name inside the directory
    std::string text;
};

class GeneratedFiles {
public:
    explicit GeneratedFiles(std::string directory) : d_directory(std::move(directory)) {}
    // Prints the verbose progress line, if any, and keeps the text for writing.
    void add(const std::string& progressLine, std::string name, std::string text);
    // Writes every kept file; one that cannot be written throws a text naming its path.
    void write() const;

private:
    std::string d_directory; // ends with a separator
    std::vector<GeneratedFile> d_files;
};

// The directory `name` inside `directory`: a slash is added unless the directory ends with
// one, so "out" and "out/" give the same path.
std::string subDirectory(const std::string& directory, const std::string& name);

// A directory named after a model name must stay inside the output directory: a component
// that is empty, "." or "..", or that holds '/' or '\' throws the text
// `what` + " cannot be used as a directory name : " + name. The component is the name itself
// unless the directory name adds to it.
void checkDirectoryName(const std::string& what, const std::string& name);
void checkDirectoryName(const std::string& what, const std::string& name,
                        const std::string& component);

} // namespace mwr
