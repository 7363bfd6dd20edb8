#pragma once
// Where generated files go: every text of one output directory is rendered into the run's
// output set, which writes them only once every output of the run was rendered.
#include "model/LogTracer.h"
#include "model/OutputSet.h"

#include <string>

namespace mwr {

class GeneratedFiles {
public:
    GeneratedFiles(OutputSet& outputs, std::string directory, std::string owner, const LogTracer& log)
        : d_outputs(outputs), d_directory(std::move(directory)), d_owner(std::move(owner)), d_log(log) {}
    // Prints the verbose progress line, if any, and keeps the text for writing.
    void add(const std::string& progressLine, const std::string& name, std::string text);

private:
    OutputSet& d_outputs;
    std::string d_directory; // ends with a separator
    std::string d_owner;
    const LogTracer& d_log;
};

// The directory `name` inside `directory`: a slash is added unless the directory ends with
// one, so "out" and "out/" give the same path.
std::string subDirectory(const std::string& directory, const std::string& name);

// A directory named after a model name must stay inside the output directory: a component
// that is empty, "." or "..", or that holds '/' or '\' throws the text
// `what` + " cannot be used as a directory name : " + name. The component is the name itself
// unless the directory name adds to it.
void checkDirectoryName(const std::string& what, const std::string& name);
void checkDirectoryName(const std::string& what, const std::string& name, const std::string& component);

} // namespace mwr
