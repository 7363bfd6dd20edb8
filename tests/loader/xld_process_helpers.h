// Running korvan_loader and korvan_vcard from the end-to-end tests: each test gets its own
// virtual-card folder, starts the card, runs the loader as a user would and reads the
// card's state file.
#ifndef XLD_PROCESS_HELPERS_H
#define XLD_PROCESS_HELPERS_H

#include <string>
#include <sys/types.h>
#include <vector>

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with its arguments, standard input from /dev/null, and collects its
// outputs and exit code.
ProgramRun runProgram(const std::string &path, const std::vector<std::string> &args);

class VirtualCard {
public:
    // Makes a fresh folder and points KORVAN_VCARD_DIR of this process (and so of the
    // programs it starts) at it.
    VirtualCard();
    ~VirtualCard();
    VirtualCard(const VirtualCard &) = delete;
    VirtualCard &operator=(const VirtualCard &) = delete;

    // Starts korvan_vcard and waits for its ready line; false when it does not come.
    bool start(const std::vector<std::string> &args = {});
    void stop();
    // Sends a signal to the running card (SIGSTOP to make it stop answering, SIGCONT).
    void signal(int number);
    const std::string &dir() const { return dir_; }
    std::string state() const;

private:
    std::string dir_;
    pid_t pid_ = -1;
};

// A number of one card's entry in the state file ("blocks", "counter", ...); -1 when the
// card or the field is missing. Booleans read as 0 and 1.
long stateField(const std::string &state, const std::string &card, const std::string &field);

// The lines of a text that are not frames (frames are lines of hexadecimal digits only).
std::vector<std::string> messageLines(const std::string &text);
int frameLineCount(const std::string &text);

std::string readText(const std::string &path);

#endif
