#pragma once
// The stream buffer that writes a file's new text to a temporary beside the file, and only
// where that text differs from what the file already holds. The temporary's name is the
// buffer's own (createTemporaryBeside), so runs writing one file at once never share one.
#include <fstream>
#include <streambuf>
#include <string>
#include <vector>

namespace mwr {

// While the new text matches the file's present text nothing is written. At the first
// difference the temporary is started with the matching part, copied from the present file,
// and takes the rest. A rerun on an unchanged bench thus neither rewrites its files nor
// changes their times (a build that uses them stays up to date), and skips the rename that
// makes the file system flush a replaced file. A missing or unreadable present file gets the
// whole text in the temporary at once.
class RewriteBuffer : public std::streambuf {
public:
    explicit RewriteBuffer(const std::string& path);

    // Ends the text: true when the temporary holds it, false when the file already did (no
    // temporary exists then). A temporary that could not be written fully is removed and
    // throws the text "Error - cannot write the file " followed by the path.
    bool finish();
    // Removes the temporary, if one was started, after a writer failed.
    void abandon();
    // The temporary's name once finish() said it holds the text.
    const std::string& temporary() const { return d_temporary; }

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type character) override;

private:
    bool matchesPresent(const char* text, std::streamsize count);
    void startTemporary();

    std::string d_path;
    std::string d_temporary;
    std::ifstream d_present;
    std::ofstream d_written;
    std::streamsize d_matched = 0; // bytes of the new text equal to the present file's start
    bool d_started = false;
    std::vector<char> d_compared;
};

} // namespace mwr
