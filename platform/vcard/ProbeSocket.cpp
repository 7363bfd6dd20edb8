/*
 * Carries one text request and one text answer per Unix stream connection. The bench binds
 * probe.sock with listenForProbes. For each connection, serveProbe reads up to a closing "end"
 * line and writes back the callback's answer. The probing side, askBench, writes the request and
 * reads until the bench closes. Socket timeouts bound every read and write.
 */
#include "vcard/ProbeSocket.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvan::vcard {

const char *const kProbeSocketName = "probe.sock";

namespace {

const char *const kPathTooLong = "probe socket path too long: ";
const char *const kCannotListen = "cannot listen on ";
const char *const kCannotReach = "cannot reach the bench at ";
const char *const kNoAnswer = "no answer from the bench at ";
const char *const kRequestEnd = "\nend\n";
constexpr size_t kLargestRequest = size_t{64} << 20;
constexpr time_t kServeWaitSeconds = 5;
constexpr time_t kAskWaitSeconds = 60;
constexpr size_t kChunk = 65536;

bool socketAddress(const std::string &path, sockaddr_un &address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path together with its terminating NUL, hence >= rather than >.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void limitWaits(int fd, time_t seconds) {
    timeval wait{};
    wait.tv_sec = seconds;
    // With these timeouts a stalled recv or send fails instead of blocking, and readText and
    // writeAll report that as failure.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
}

bool writeAll(int fd, const std::string &text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a peer that hung up into an EPIPE error rather than a SIGPIPE that
        // would end the process.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads until `end` closes the text (when given) or the peer closes; false on a failed or
// timed-out read, or past the largest request.
bool readText(int fd, std::string &text, const char *end) {
    char chunk[kChunk];
    while (!end || text.size() < std::strlen(end) ||
           text.compare(text.size() - std::strlen(end), std::string::npos, end) != 0) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // The peer closing is the normal end only when no end marker is awaited; with a marker,
        // closing early is a failure.
        if (n == 0)
            return !end;
        text.append(chunk, static_cast<size_t>(n));
        // Caps the buffer at 64 MiB, whichever side is reading.
        if (text.size() > kLargestRequest)
            return false;
    }
    return true;
}

} // namespace

int listenForProbes(const std::string &path, std::string &error) {
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        error = kPathTooLong + path;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::unlink(path.c_str());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 4) != 0) {
        error = kCannotListen + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

void serveProbe(int listenFd, const std::function<std::string(const std::string &)> &answer) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    limitWaits(fd, kServeWaitSeconds);
    // Seeding the buffer with a newline lets a request whose only line is "end" still end in
    // "\nend\n"; substr(1) strips it before the callback sees the request.
    std::string request = "\n";
    if (readText(fd, request, kRequestEnd))
        writeAll(fd, answer(request.substr(1)));
    ::close(fd);
}

std::optional<std::string> askBench(const std::string &path, const std::string &request, std::string &error) {
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || !socketAddress(path, address) ||
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        error = kCannotReach + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    limitWaits(fd, kAskWaitSeconds);
    std::string answer;
    const bool done = writeAll(fd, request) && readText(fd, answer, nullptr);
    ::close(fd);
    // The answer counts only once the bench has closed the connection, and an empty answer is
    // treated as no answer.
    if (!done || answer.empty()) {
        error = kNoAnswer + path;
        return std::nullopt;
    }
    return answer;
}

} // namespace korvan::vcard
