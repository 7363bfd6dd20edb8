// Runs of the built programs on hostile inputs, and the inputs themselves.
#ifndef KORVAN_ROBUSTNESS_PROGRAM_RUNS_H
#define KORVAN_ROBUSTNESS_PROGRAM_RUNS_H

#include <string>
#include <vector>

namespace robustness {

// How a program run ended.
struct RunEnd {
    bool exited = false;   // ended by exit with a status of its own
    int status = -1;       // exit status when exited
    int signal = 0;        // signal that ended it otherwise
    bool timedOut = false; // killed after the time limit
    std::string errors;    // its error stream
};

// Runs the program with its arguments in workDir, standard input empty, at most
// limitSeconds seconds.
RunEnd runProgram(const std::vector<std::string> &args, const std::string &workDir, int limitSeconds = 120);

// Why the run does not count as a clean error exit, or empty when it does.
std::string faultOf(const RunEnd &end);

// A fresh folder removed with its files at the end.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    const std::string &path() const { return path_; }
    // Writes bytes into a file of the folder; its path.
    std::string write(const std::string &name, const std::string &bytes) const;

private:
    std::string path_;
};

std::string readBytes(const std::string &path);
// Bytes from a fixed seed, so that a failing case can be run again.
std::string randomBytes(unsigned seed, size_t size);

// One hostile input: what it is and its bytes.
struct HostileInput {
    std::string what;
    std::string bytes;
};

// The text cut at several places, the cuts that real transfers and full disks make.
std::vector<HostileInput> truncations(const std::string &text);

} // namespace robustness

#endif
