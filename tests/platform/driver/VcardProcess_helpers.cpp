/*
 * Runs korvan_vcard, or another program, as a child for the driver tests. CardFolder makes a
 * temporary folder and exports it as KORVAN_VCARD_DIR, so it must exist before a VcardProcess that
 * should use it. VcardProcess forks with standard output and standard error on pipes, keeps the
 * first output read as firstOutput_, and is ready only when that text is exactly the ready line.
 * runToEnd waits for a program that ends by itself and collects its status and both outputs.
 */
#include "VcardProcess_helpers.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvan::test {

namespace {
const char *const kReadyLine = "korvan_vcard ready\n";
constexpr int kStartPatienceMs = 10000;

// Stops at the first chunk holding a newline, at a poll timeout or at end of file; text after the
// line in the same chunk stays in the result.
std::string readAvailable(int fd, int timeoutMs) {
    std::string text;
    pollfd readable{fd, POLLIN, 0};
    char chunk[256];
    while (poll(&readable, 1, timeoutMs) > 0) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        text.append(chunk, static_cast<size_t>(got));
        if (text.find('\n') != std::string::npos)
            break;
    }
    return text;
}

// Blocks until every writer has closed the pipe, so on a running program it waits for its exit.
std::string readAll(int fd) {
    std::string text;
    char chunk[256];
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(got));
    return text;
}
} // namespace

CardFolder::CardFolder() {
    char pattern[] = "/tmp/korvan-vcard-test-XXXXXX";
    path_ = mkdtemp(pattern);
    setenv("KORVAN_VCARD_DIR", path_.c_str(), 1);
}

CardFolder::~CardFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }

bool CardFolder::exists(const std::string &name) const {
    struct stat info {};
    return stat((path_ + "/" + name).c_str(), &info) == 0;
}

std::string CardFolder::read(const std::string &name) const {
    std::ifstream file(path_ + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

VcardProcess::VcardProcess(const std::vector<std::string> &arguments, const char *program) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        std::vector<char *> argv{const_cast<char *>(program)};
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    output_ = out[0];
    errors_ = err[0];
    firstOutput_ = readAvailable(output_, kStartPatienceMs);
    // An exact comparison: any other text read with the line leaves ready false.
    ready_ = firstOutput_ == kReadyLine;
}

VcardProcess::~VcardProcess() {
    stop();
    if (output_ >= 0)
        close(output_);
    if (errors_ >= 0)
        close(errors_);
}

// -1 when no child is running; otherwise signals it, reaps it and reports how it ended.
int VcardProcess::stop(int signal) {
    if (pid_ <= 0)
        return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reaps the child first so that exitStatus_ is set; after stop() only the read remains.
std::string VcardProcess::errors() {
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return readAll(errors_);
}

std::string VcardProcess::output() { return firstOutput_ + readAll(output_); }

FinishedRun runToEnd(const std::vector<std::string> &arguments, const char *program) {
    FinishedRun run;
    VcardProcess process(arguments, program);
    // errors() comes first: it waits for the exit that sets the status read next.
    run.errors = process.errors();
    run.status = process.exitStatus();
    run.output = process.output();
    return run;
}

} // namespace korvan::test
