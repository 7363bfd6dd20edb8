// A korvan_vcard started by a test in its own card folder, stopped with SIGTERM.
#ifndef KORVAN_TESTS_VCARDPROCESS_HELPERS_H
#define KORVAN_TESTS_VCARDPROCESS_HELPERS_H

#include <string>
#include <sys/types.h>
#include <vector>

namespace korvan::test {

// A fresh folder used as KORVAN_VCARD_DIR for this process and the cards it starts.
class CardFolder {
public:
    CardFolder();
    ~CardFolder();
    const std::string &path() const { return path_; }
    bool exists(const std::string &name) const;
    std::string read(const std::string &name) const;

private:
    std::string path_;
};

// A korvan_vcard run that ends by itself (help, version, a refused start).
struct FinishedRun {
    int status = -1; // exit status, -1 when it did not exit normally
    std::string output;
    std::string errors;
};
FinishedRun runToEnd(const std::vector<std::string> &arguments, const char *program = KORVAN_VCARD_PROGRAM);

class VcardProcess {
public:
    // Starts the program and waits for its ready line.
    explicit VcardProcess(const std::vector<std::string> &arguments = {},
                          const char *program = KORVAN_VCARD_PROGRAM);
    ~VcardProcess();
    VcardProcess(const VcardProcess &) = delete;
    VcardProcess &operator=(const VcardProcess &) = delete;

    bool ready() const { return ready_; }
    pid_t pid() const { return pid_; }
    // Sends `signal` and returns the exit status, or -1 when it did not exit normally.
    int stop(int signal = 15);
    // Waits for the program to exit and returns what it wrote on its standard error.
    std::string errors();
    // After errors(): the exit status (-1 when it did not exit normally) and everything
    // written on standard output.
    int exitStatus() const { return exitStatus_; }
    std::string output();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int errors_ = -1;
    bool ready_ = false;
    std::string firstOutput_;
    int exitStatus_ = -1;
};

} // namespace korvan::test

#endif
