#pragma once
// The temporary a file's new text is written to before it takes the file's place.
#include <string>

namespace mwr {

// Creates a new, empty file in the folder of path, so that renaming it over path replaces
// path in one step, and returns its name: path's followed by ".tmp." and a tail no other run
// or thread uses at the same time (the file is created exclusively, so a name already taken is
// never shared). Two runs writing one file each write their own temporary. The file gets the
// mode of any new file (0666 less the umask), which the replaced file thus keeps. Returns an
// empty name, errno telling why, when no file can be created there.
std::string createTemporaryBeside(const std::string& path);

} // namespace mwr
