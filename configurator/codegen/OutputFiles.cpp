/*
 * Collects the generated texts of one output directory into the run's output set, and builds and
 * checks directory names made from model names. GeneratedFiles joins each file name to its
 * directory, which already ends with a separator, and hands the text and owner to OutputSet.
 */
#include "codegen/OutputFiles.h"

#include "model/Exceptions.h"
#include "model/FileHelpers.h"
#include "model/LogTracer.h"

#include <utility>

namespace mwr {

namespace {
const char* const BAD_DIRECTORY_NAME = " cannot be used as a directory name : ";
} // namespace

void GeneratedFiles::add(const std::string& progressLine, const std::string& name, std::string text) {
    if (!progressLine.empty())
        d_log.trace(progressLine);
    // Plain concatenation is enough because d_directory ends with a separator. The text is moved
    // into the output set.
    d_outputs.addFile(d_directory + name, std::move(text), d_owner);
}

std::string subDirectory(const std::string& directory, const std::string& name) {
    return addSlashAtTheEnd(directory) + name;
}

void checkDirectoryName(const std::string& what, const std::string& name) {
    checkDirectoryName(what, name, name);
}

void checkDirectoryName(const std::string& what, const std::string& name, const std::string& component) {
    // Both separators are rejected, so a name cannot form a path on either kind of system.
    const bool leaves = component.empty() || component == "." || component == ".." ||
                        component.find_first_of("/\\") != std::string::npos;
    if (leaves)
        throw mwr_text_exception(what + BAD_DIRECTORY_NAME + name);
}

} // namespace mwr
