/*
 * Builds the fixtures for the runvex runtime tests. Table entries own zeroed slot buffers, and
 * install() points the runtime's global input, output and system tables at them, then rebuilds the
 * name index. Small helpers shape AFDX frames and 32-bit words and read messages through the
 * accessor. Child and VirtualCard fork a program and kill and reap it in their destructors, so a
 * failed test leaves no process running. VirtualCard::send and drain do nothing until the card has
 * reported ready and its device has opened, because fd_ stays -1 until then.
 */
#include "runvexTest_helpers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "korvan/korvan.h"
#include "runvexState.h"
#include "runvexVistasplus.h"

namespace runvextest {

namespace {

// Adds 3 and clears the two low bits, so 83 becomes 86 & ~3 = 84 and 84 stays 84.
uint32_t roundUp4(uint32_t value) { return (value + 3u) & ~3u; }

// Replaces a forked child with the program args[0].
[[noreturn]] void execArgs(const std::vector<std::string> &args) {
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    // execv needs argv to end in a null pointer. The strings stay valid because exec replaces the
    // process that holds them.
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit with 127 reports a failed exec without running the parent's atexit handlers or
    // flushing its copied stdio buffers a second time.
    _exit(127);
}

const uint32_t kFrameOverhead = 19; // MAC header, sequence number and CRC around the payload
const uint32_t kMacHeader = 14;

} // namespace

inOutTableStrct &Table::add(const std::string &name, t_type_frm frame, t_type_msg type, uint32_t payloadSize,
                            int depth, uint32_t korvanId) {
    // Korvan frames carry only the payload from byte 0, while other kinds put it after the 14-byte
    // header and add 19 bytes of overhead. For example, a 64-byte AFDX payload gives globalSize 83
    // and writtenSize 84, and a depth of 4 allocates 336 bytes.
    inOutTableStrct entry{};
    const bool korvan = frame == TYPE_FRM_KORVAN;
    entry.typeOfFrm = frame;
    entry.typeOfMsg = type;
    entry.payloadSize = payloadSize;
    entry.payloadOffset = korvan ? 0 : kMacHeader;
    entry.globalSize = korvan ? payloadSize : payloadSize + kFrameOverhead;
    entry.writtenSize = roundUp4(entry.globalSize);
    entry.nbMsgMax = depth;
    entry.korvanId = korvanId;
    // snprintf cuts a name that is too long for idt and always ends it with a terminator.
    std::snprintf(entry.idt, sizeof entry.idt, "%s", name.c_str());
    // Each buffer sits behind its own unique_ptr, so its data() does not move when buffers_ grows.
    // However, a later add may reallocate entries_, which invalidates the returned reference and
    // earlier data() pointers.
    buffers_.push_back(std::make_unique<std::vector<uint8_t>>(
        static_cast<size_t>(entry.writtenSize) * static_cast<size_t>(depth), 0));
    entry.pBufferAddr = buffers_.back()->data();
    entries_.push_back(entry);
    return entries_.back();
}

// Slot position starts position * writtenSize bytes into the entry's buffer. The caller must keep
// i below size() and position below the entry's depth.
uint8_t *Table::slot(size_t i, int position) {
    return static_cast<uint8_t *>(entries_[i].pBufferAddr) +
           static_cast<size_t>(position) * entries_[i].writtenSize;
}

// A null table installs a null pointer with count 0. runvexBuildIndex runs last so the index
// matches the tables just set, and install must be called again after more entries are added.
void install(Table *in, Table *out, Table *sys) {
    tableIn = in ? in->data() : nullptr;
    nbBufferIn = in ? in->size() : 0;
    tableOut = out ? out->data() : nullptr;
    nbBufferOut = out ? out->size() : 0;
    tableSys = sys ? sys->data() : nullptr;
    nbBufferSystem = sys ? sys->size() : 0;
    runvexBuildIndex();
}

// Sets only the IPv4 version and header-length byte 0x45 and the big-endian total length at bytes
// 16 and 17. The sequence number goes just past the IP packet, at 14 + ipLength, so ipLength 48
// puts it at byte 62; it is dropped when that offset is outside the frame.
std::vector<uint8_t> afdxFrame(uint32_t writtenSize, uint32_t ipLength, uint8_t sn) {
    std::vector<uint8_t> frame(writtenSize, 0);
    frame[kMacHeader] = 0x45;
    frame[kMacHeader + 2] = static_cast<uint8_t>(ipLength >> 8);
    frame[kMacHeader + 3] = static_cast<uint8_t>(ipLength & 0xFF);
    if (kMacHeader + ipLength < writtenSize)
        frame[kMacHeader + ipLength] = sn;
    return frame;
}

std::vector<uint8_t> word(uint32_t value) {
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

uint32_t wordOf(const std::vector<uint8_t> &bytes) {
    uint32_t value = 0;
    // Copies at most four bytes, so shorter input leaves the remaining bytes of the word at zero.
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

uint32_t readWord(const char *name, t_error *result) {
    uint32_t value = 0;
    unsigned lookup = 0;
    *result = cVistasPlusRead(name, sizeof value, &value, &lookup);
    return value;
}

std::vector<uint32_t> readAllWords(const char *name, t_error *last) {
    std::vector<uint32_t> values;
    // Stops at the first result other than RUNVEX_NO_ERROR, and the value read along with that
    // result is not stored.
    for (uint32_t v = readWord(name, last); *last == RUNVEX_NO_ERROR; v = readWord(name, last))
        values.push_back(v);
    return values;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string, which the polling loops simply read
    // again later.
    text << in.rdbuf();
    return text.str();
}

TempDir::TempDir() {
    char pattern[] = "/tmp/runvex-test-XXXXXX";
    // mkdtemp fills in the XXXXXX in place. On failure path_ stays empty and the destructor
    // removes nothing.
    const char *made = mkdtemp(pattern);
    path_ = made ? made : "";
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

Child::Child(const std::vector<std::string> &args, const std::string &workDir) {
    // The serial is shared by all Child objects, so several children started in one folder get
    // separate output files.
    static int serial = 0;
    const std::string stem = workDir + "/child" + std::to_string(serial++);
    outPath_ = stem + ".out";
    errPath_ = stem + ".err";
    // The parent gets the child's pid, or -1 if fork fails, and returns at once; the lines below
    // run only in the child.
    pid_ = fork();
    if (pid_ != 0)
        return;
    // The files are opened before chdir, so a relative workDir is resolved from the parent's
    // current directory.
    const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // Exit code 126 marks a failed chdir, which is distinct from the 127 of a failed exec.
    if (chdir(workDir.c_str()) != 0)
        _exit(126);
    execArgs(args);
}

Child::~Child() {
    if (pid_ > 0) {
        // Killing and then reaping leaves no zombie. wait() sets pid_ to -1, so this step is
        // skipped after it.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void Child::signal(int signum) {
    if (pid_ > 0)
        kill(pid_, signum);
}

bool Child::waitForOutput(const std::string &text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Rereads the whole output file every 10 ms. It returns false at the deadline or once waitpid
    // reports that the child has ended or cannot be waited on.
    while (readFile(outPath_).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || waitpid(pid_, nullptr, WNOHANG) != 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

ProcessResult Child::wait() {
    ProcessResult result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t done = 0;
    // Polls every 5 ms for up to 60 s; if the child still runs, it is killed and reaped below.
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    // A child killed by a signal reports 128 plus the signal number, so SIGKILL gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outPath_);
    result.err = readFile(errPath_);
    return result;
}

ProcessResult runProgram(const std::vector<std::string> &args, const std::string &workDir) {
    Child child(args, workDir);
    return child.wait();
}

bool haveVirtualCard() {
#ifdef VCARD_PATH
    return true;
#else
    return false;
#endif
}

VirtualCard::VirtualCard(const std::vector<std::string> &extraArgs) {
#ifdef VCARD_PATH
    // Set before forking so the card process and any child started later inherit it.
    setenv("KORVAN_VCARD_DIR", dir_.path().c_str(), 1);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        // The card's standard output goes into the pipe so the parent can watch for its ready
        // line, while standard error is left as it is.
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        std::vector<std::string> args{VCARD_PATH};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        execArgs(args);
    }
    close(pipeFds[1]);
    std::string seen;
    pollfd wanted{pipeFds[0], POLLIN, 0};
    // Reads until the ready text appears, 10 s pass with no data, or the pipe closes. seen
    // accumulates the reads, so a ready line split across two reads is still found.
    while (seen.find("korvan_vcard ready") == std::string::npos && poll(&wanted, 1, 10000) > 0) {
        char chunk[256];
        const ssize_t got = read(pipeFds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        seen.append(chunk, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    ready_ = seen.find("korvan_vcard ready") != std::string::npos;
    korvanU32 err = 0;
    // The device opens only once the card is ready, and a failed open leaves fd_ at -1.
    if (ready_ && korvanOpen("/dev/korvan0", 0, &fd_, &err) != 0)
        fd_ = -1;
#else
    (void)extraArgs;
#endif
}

VirtualCard::~VirtualCard() {
    korvanU32 err = 0;
    if (fd_ >= 0)
        korvanClose(fd_, &err);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        kill(pid_, SIGCONT); // a card a test stopped takes the signal once it goes on
        waitpid(pid_, nullptr, 0);
    }
    // Cleared only after the card has exited, so it no longer points at the folder dir_ removes.
    unsetenv("KORVAN_VCARD_DIR");
}

void VirtualCard::signal(int signum) {
    if (pid_ > 0)
        kill(pid_, signum);
}

bool VirtualCard::send(uint32_t korvanId, const std::vector<uint8_t> &frame) {
    korvanU32 err = 0;
    const korvanU32 size = static_cast<korvanU32>(frame.size());
    // Succeeds only when korvanWrite accepts the whole frame, that is, when it returns the frame's
    // size.
    return fd_ >= 0 && korvanWrite(fd_, korvanId, KORVAN_KIND_FRAME, frame.data(), size, 0, &err) ==
                           static_cast<int>(size);
}

std::vector<std::vector<uint8_t>> VirtualCard::drain(uint32_t korvanId, uint32_t size) {
    std::vector<std::vector<uint8_t>> frames;
    korvanU32 err = 0;
    std::vector<uint8_t> buffer(size);
    int got = 0;
    // Keeps reading until korvanRead returns 0 or less. Each frame is trimmed to the byte count
    // returned.
    while (fd_ >= 0 && (got = korvanRead(fd_, korvanId, KORVAN_KIND_FRAME, buffer.data(), size, 0, &err)) > 0)
        frames.emplace_back(buffer.begin(), buffer.begin() + got);
    return frames;
}

} // namespace runvextest
