/*
 * Starts the programs an end-to-end test needs as child processes and reads back what they leave.
 * runProgram forks and execs a program with standard input from /dev/null and its two outputs sent
 * to files in a fresh temporary folder, waits for it, then reads and removes those files.
 * VirtualCard owns a temporary folder exported as KORVAN_VCARD_DIR, starts the card with its
 * standard output on a pipe, waits for the ready line, and is ended by stop() or the destructor.
 * stateField, messageLines and frameLineCount take apart the card's state file and the loader's
 * output as plain text.
 */
#include "xld_process_helpers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Searched as a substring of everything read so far, so the line may arrive split over several
// reads or after other text.
const char kReadyLine[] = "korvan_vcard ready";
// Applies to each poll, not to the whole wait: every chunk that arrives starts a new ten-second
// wait.
const int kReadyTimeoutMs = 10000;

// Builds an execv argument list: path as argv[0], then args, then a null pointer. The pointers
// point into storage, so storage must outlive argv and stay unchanged while argv is used; it is
// filled completely before any pointer is taken, so no later growth moves them.
std::vector<char *> argumentVector(const std::string &path, const std::vector<std::string> &args,
                                   std::vector<std::string> &storage) {
    storage.assign(1, path);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &s : storage)
        argv.push_back(&s[0]);
    argv.push_back(nullptr);
    return argv;
}

std::string makeTempDir() {
    std::string pattern = "/tmp/xld-e2e-XXXXXX";
    // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700; on failure an
    // empty string is returned.
    char *made = mkdtemp(&pattern[0]);
    return made != nullptr ? std::string(made) : std::string();
}

} // namespace

// A missing or unreadable file gives an empty string; the binary mode keeps the bytes as written.
std::string readText(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

ProgramRun runProgram(const std::string &path, const std::vector<std::string> &args) {
    ProgramRun run;
    std::string dir = makeTempDir();
    std::string outPath = dir + "/out", errPath = dir + "/err";
    std::vector<std::string> storage;
    std::vector<char *> argv = argumentVector(path, args, storage);
    // The argument list is built before the fork, so the child only rewires its descriptors and
    // calls execv.
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Rewiring 0, 1 and 2 before execv is what makes the program inherit /dev/null and the two
        // files.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the test process's atexit handlers and stdio
        // flushing in the child.
        _exit(127);
    }
    int status = 0;
    // exitCode keeps its -1 when fork or waitpid fails or the program ends by a signal; a failed
    // execv shows as 127.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    // Read only after the program has exited, so the outputs are complete; the files go before
    // rmdir so that it finds the folder empty.
    run.out = readText(outPath);
    run.err = readText(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    rmdir(dir.c_str());
    return run;
}

// setenv with overwrite 1 changes the environment of the whole test process, so every later
// runProgram and start inherits this card's folder.
VirtualCard::VirtualCard() : dir_(makeTempDir()) { setenv("KORVAN_VCARD_DIR", dir_.c_str(), 1); }

VirtualCard::~VirtualCard() {
    stop();
    std::string command = "rm -rf '" + dir_ + "'";
    // A failed removal is ignored.
    if (!dir_.empty() && std::system(command.c_str()) != 0) {
        // Leftovers in /tmp do no harm to other tests: each has its own folder.
    }
}

bool VirtualCard::start(const std::vector<std::string> &args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    std::vector<std::string> storage;
    std::vector<char *> argv = argumentVector(XLD_VCARD_PATH, args, storage);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        execv(XLD_VCARD_PATH, argv.data());
        _exit(127);
    }
    // The parent drops its write end so that read returns end of file once the card closes its
    // output or exits, instead of waiting for the timeout.
    close(pipeEnds[1]);
    std::string seen;
    struct pollfd waiting = {pipeEnds[0], POLLIN, 0};
    // Ends when the ready line has been seen, when a poll times out or fails, or when read reports
    // end of file or an error.
    while (seen.find(kReadyLine) == std::string::npos && poll(&waiting, 1, kReadyTimeoutMs) > 0) {
        char chunk[256];
        ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        seen.append(chunk, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    // The card keeps running after start returns, also when it returns false; stop() or the
    // destructor ends it.
    return seen.find(kReadyLine) != std::string::npos;
}

void VirtualCard::signal(int number) {
    // Does nothing when no card was started or it has been stopped.
    if (pid_ > 0)
        kill(pid_, number);
}

void VirtualCard::stop() {
    if (pid_ > 0) {
        // A card stopped on purpose runs again first, so that it can take its stop signal.
        // (Continued only before the stop signal: one arriving while the card ends its run
        // can hold a sanitized card in its leak check.)
        kill(pid_, SIGCONT);
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaping the card keeps it from staying a zombie; the -1 makes later stop and signal
        // calls do nothing, so the destructor may call stop again.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

// Empty when the card has not written the file.
std::string VirtualCard::state() const { return readText(dir_ + "/korvan0.state.json"); }

// Plain text search, not a JSON parser: it finds the card's key followed by ": {", keeps only the
// text up to the first closing brace after it, and looks there for the field followed by ": ".
long stateField(const std::string &state, const std::string &card, const std::string &field) {
    size_t entry = state.find("\"" + card + "\": {");
    if (entry == std::string::npos)
        return -1;
    size_t end = state.find('}', entry);
    std::string body = state.substr(entry, end - entry);
    size_t at = body.find("\"" + field + "\": ");
    if (at == std::string::npos)
        return -1;
    // Skips the quote, the name, the quote, the colon and the space: for "blocks" that is 6 + 4 =
    // 10 characters, so value starts at the number.
    std::string value = body.substr(at + field.size() + 4);
    if (value.compare(0, 4, "true") == 0)
        return 1;
    if (value.compare(0, 5, "false") == 0)
        return 0;
    // strtol reads an optional sign and the leading digits; text with no number at its start gives
    // 0.
    return std::strtol(value.c_str(), nullptr, 10);
}

// Only lowercase hexadecimal digits make a frame line: uppercase letters or any other character, a
// trailing carriage return included, make it a message line. Empty lines are not frames, so
// messageLines keeps them.
static bool isFrameLine(const std::string &line) {
    if (line.empty())
        return false;
    for (char c : line) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Splits on newlines exactly as frameLineCount does, so each line counts for exactly one of the
// two.
std::vector<std::string> messageLines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (!isFrameLine(line))
            lines.push_back(line);
    }
    return lines;
}

int frameLineCount(const std::string &text) {
    int count = 0;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (isFrameLine(line))
            ++count;
    }
    return count;
}
