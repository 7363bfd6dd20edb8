// Shared pieces of the runvex tests: in-memory message tables, child processes, and a
// virtual card in a temporary folder.
#ifndef RUNVEX_TEST_HELPERS_H
#define RUNVEX_TEST_HELPERS_H

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lynkwr/inOutTable.h"

namespace runvextest {

// A message table laid out as the setup generator lays it out.
class Table {
public:
    // Adds an entry; depth is the number of frame slots.
    inOutTableStrct &add(const std::string &name, t_type_frm frame, t_type_msg type, uint32_t payloadSize,
                         int depth = 1, uint32_t korvanId = 0x1001);
    inOutTableStrct *data() { return entries_.data(); }
    int size() const { return static_cast<int>(entries_.size()); }
    inOutTableStrct &operator[](size_t i) { return entries_[i]; }
    uint8_t *slot(size_t i, int position);

private:
    std::vector<inOutTableStrct> entries_;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> buffers_;
};

// Makes tables the runtime's input, output and system tables (and builds the name index).
void install(Table *in, Table *out, Table *sys = nullptr);

// An AFDX frame of writtenSize bytes: IPv4 total length and sequence number set.
std::vector<uint8_t> afdxFrame(uint32_t writtenSize, uint32_t ipLength, uint8_t sn);

// A 32-bit word as the host lays it out in a korvan frame, and back.
std::vector<uint8_t> word(uint32_t value);
uint32_t wordOf(const std::vector<uint8_t> &bytes);

// Reads a 4-byte message through the application accessor.
uint32_t readWord(const char *name, t_error *result);
// Reads a 4-byte message until the accessor refuses; *last gets the refusal.
std::vector<uint32_t> readAllWords(const char *name, t_error *last);

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A child process with its output captured in files.
class Child {
public:
    Child(const std::vector<std::string> &args, const std::string &workDir);
    ~Child();
    void signal(int signum);
    // Waits (at most 30 s) until the child's standard output holds text.
    bool waitForOutput(const std::string &text);
    ProcessResult wait(); // waits at most 60 s, then kills the child
private:
    pid_t pid_ = -1;
    std::string outPath_, errPath_;
};

ProcessResult runProgram(const std::vector<std::string> &args, const std::string &workDir);

// A temporary folder removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string readFile(const std::string &path);

// korvan_vcard serving /dev/korvan0 from a temporary folder; KORVAN_VCARD_DIR points there
// for this process and its children while it lives.
class VirtualCard {
public:
    explicit VirtualCard(const std::vector<std::string> &extraArgs = {});
    ~VirtualCard();
    bool ready() const { return ready_; }

    // Queues a frame on a channel, as another card would.
    bool send(uint32_t korvanId, const std::vector<uint8_t> &frame);
    // Takes every frame queued on a channel, oldest first.
    std::vector<std::vector<uint8_t>> drain(uint32_t korvanId, uint32_t size);
    // Sends a signal to the card (SIGSTOP to make it stop answering, SIGKILL to lose it).
    void signal(int signum);

private:
    TempDir dir_;
    pid_t pid_ = -1;
    bool ready_ = false;
    int fd_ = -1;
};

bool haveVirtualCard();

} // namespace runvextest

#endif
