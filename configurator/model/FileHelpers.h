#pragma once
// Whole-file reading and writing and the directory helpers used by the file generators.
#include <functional>
#include <iosfwd>
#include <string>

namespace mwr {

// The whole file as one text; a file that cannot be opened gives an empty text.
std::string readFullFile(const std::string& path);

// Replaces the file with the text. The text goes to a temporary file beside the target, of a
// name no other writer uses (createTemporaryBeside), which is then renamed over it, so a reader never sees half a file and a failed write
// leaves the older file in place. A file that already holds exactly the text is left as it
// is, its time included. A file that cannot be written is an error: it throws
// the text "Error - cannot write the file " followed by the path.
void writeFullFile(const std::string& path, const std::string& text);

// Writes a file's text to a stream.
using FileWriter = std::function<void(std::ostream&)>;
// The first half of writeFullFile for a text written piece by piece: writer fills the
// temporary file beside path, whose name is returned, or an empty name when the file already
// holds exactly that text (no temporary is written then). A writer that throws, or a file that
// cannot be written, leaves no temporary file behind; the error goes on, the second as the
// text "Error - cannot write the file " followed by the path.
std::string writeTemporaryFile(const std::string& path, const FileWriter& writer);
// The second half: the temporary file takes the place of path.
void moveIntoPlace(const std::string& temporary, const std::string& path);
// The error text of a file that cannot be written.
std::string cannotWriteFileMessage(const std::string& path);
// The error text of a folder that cannot take a run's files, owner naming what they are for (as
// "application APP1") and reason why not (the system's reason where a call failed):
// "Error - cannot write in the folder " + folder + " for the " + owner + " : " + reason.
std::string cannotWriteFolderMessage(const std::string& folder, const std::string& owner,
                                     const std::string& reason);

bool isDirExists(const std::string& path);

// Creates the directory (0777 less the umask); true when created, false when it existed.
bool makeDir(const std::string& path);

// Appends "/" unless the path already ends with '/' or '\'. An empty path stays empty:
// it names the current directory, which needs no separator.
std::string addSlashAtTheEnd(const std::string& path);

} // namespace mwr
