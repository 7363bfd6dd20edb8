/*
 * Runs a built program as a child process with a time limit and judges how it ended, and makes the
 * inputs for such runs. runProgram forks; the child reads /dev/null, discards its output, writes
 * its error stream to .errors in the work folder, and execs the program. The parent polls every 10
 * ms until the child ends or the deadline passes, then kills and reaps it and collects the error
 * file into RunEnd. faultOf turns a RunEnd into a reason, or into an empty string when the run
 * ended cleanly with any status. Scratch, randomBytes and truncations provide the folders and the
 * hostile bytes.
 */
#include "ProgramRuns_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace robustness {

namespace {

// Texts a sanitizer writes when it finds a fault; a program that exits after one still
// has the fault.
const char *const kSanitizerMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"};

// Runs in the forked child only; it never returns, either replacing the process or ending it with
// status 127.
void execChild(const std::vector<std::string> &args, const std::string &workDir,
               const std::string &errorsPath) {
    int input = open("/dev/null", O_RDONLY);
    int output = open("/dev/null", O_WRONLY);
    int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Any failure before exec exits with 127, which faultOf reports as "could not be started".
    if (input < 0 || output < 0 || errors < 0 || chdir(workDir.c_str()) != 0) {
        _exit(127);
    }
    // The descriptors are put on the standard ones before exec so the program inherits them.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    // The pointers refer into args, which lives until execv replaces the process image.
    std::vector<char *> argv;
    for (const std::string &arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // execv does no PATH search, so argv[0] must be a path to the program.
    execv(argv[0], argv.data());
    _exit(127);
}

} // namespace

RunEnd runProgram(const std::vector<std::string> &args, const std::string &workDir, int limitSeconds) {
    RunEnd end;
    const std::string errorsPath = workDir + "/.errors";
    // The child never returns from execChild, so the code below runs only in the parent.
    pid_t child = fork();
    if (child == 0) {
        execChild(args, workDir, errorsPath);
    }
    // A failed fork returns the default RunEnd: not exited, signal 0, which faultOf reports as
    // "ended by signal 0".
    if (child < 0) {
        return end;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int status = 0;
    // waitpid with WNOHANG returns 0 while the child is still running; any other value ends the
    // polling.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // After SIGKILL a blocking wait reaps the child, so no zombie is left behind.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            end.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A timed-out run never counts as exited, even though its status was reaped.
    end.exited = !end.timedOut && WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // The error file is read only after the child ended, so it is complete.
    end.errors = readBytes(errorsPath);
    // The file is removed so it doesn't stay among the run's other files.
    std::remove(errorsPath.c_str());
    return end;
}

// The checks run in order: time limit, signal, status 127, then sanitizer text. Any other exit
// status, nonzero included, is a clean end.
std::string faultOf(const RunEnd &end) {
    if (end.timedOut) {
        return "did not end within its time limit";
    }
    if (!end.exited) {
        return "ended by signal " + std::to_string(end.signal) + "\n" + end.errors;
    }
    if (end.status == 127) {
        return "could not be started";
    }
    for (const char *mark : kSanitizerMarks) {
        if (end.errors.find(mark) != std::string::npos) {
            return "sanitizer report:\n" + end.errors;
        }
    }
    return "";
}

Scratch::Scratch() {
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder.
    char pattern[] = "/tmp/korvan_robustness_XXXXXX";
    const char *made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
}

Scratch::~Scratch() {
    // The error code keeps removal failures from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string Scratch::write(const std::string &name, const std::string &bytes) const {
    const std::string path = path_ + "/" + name;
    // The temporary stream writes and closes at the end of this statement, so the file is complete
    // when its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string randomBytes(unsigned seed, size_t size) {
    // A fixed seed gives the same bytes on every run, so a failing seed reproduces.
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char &c : bytes) {
        c = static_cast<char>(byte(generator));
    }
    return bytes;
}

std::vector<HostileInput> truncations(const std::string &text) {
    std::vector<HostileInput> cuts;
    // For a 1000-byte text the cuts are 0, 1, 100, 333, 500, 900 and 999 bytes.
    for (size_t size : {size_t{0}, size_t{1}, text.size() / 10, text.size() / 3, text.size() / 2,
                        text.size() * 9 / 10, text.size() - 1}) {
        cuts.push_back({"cut to " + std::to_string(size) + " bytes", text.substr(0, size)});
    }
    return cuts;
}

} // namespace robustness
