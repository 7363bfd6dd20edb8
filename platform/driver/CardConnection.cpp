/*
 * Turns device names into card indexes, connects to a card's Unix socket, maps the channel region
 * the card sends, and runs numbered request and response exchanges. Regions are shared
 * process-wide through weak pointers keyed by device and inode, under their own mutex, so a second
 * connection to the same card reuses the mapping while any handle holds it. The order is
 * connectToCard, then receiveChannels, then calls. Each call holds the handle's mutex, so requests
 * and responses never interleave.
 */
#include "driver/CardConnection.h"

#include "wire/CardPaths.h"

#include <cstring>
#include <map>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvan::driver {

namespace {
// Only the last path part is compared, so "/dev/korvan3" and "korvan3" both name card 3.
const char *const kDevicePrefix = "korvan";

// Mapped regions by the identity of their memory, so that a process maps each card's
// region once whatever the number of its handles.
using RegionKey = std::pair<dev_t, ino_t>;
std::mutex regionsMutex;
// Weak pointers keep no region mapped by themselves; an expired entry is replaced by the next
// attach.
std::map<RegionKey, std::weak_ptr<wire::SharedChannels>> regions;
} // namespace

std::optional<int> cardIndexFromDevice(const char *deviceName) {
    if (deviceName == nullptr)
        return std::nullopt;
    const char *base = std::strrchr(deviceName, '/');
    base = base ? base + 1 : deviceName;
    const size_t prefix = std::strlen(kDevicePrefix);
    if (std::strncmp(base, kDevicePrefix, prefix) != 0)
        return std::nullopt;
    const char *digits = base + prefix;
    // At most six digits keeps the index below 1000000, so int cannot overflow. "korvan" alone or
    // "korvan1a" gives none, and "korvan007" is card 7.
    if (*digits == '\0' || std::strlen(digits) > 6)
        return std::nullopt;
    int index = 0;
    for (const char *c = digits; *c; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
        index = index * 10 + (*c - '0');
    }
    return index;
}

int connectToCard(int index) {
    const std::string path = wire::cardSocketPath(index);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that does not fit with its terminating zero is refused rather than cut.
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    // Connecting to, and sending to, a card that takes nothing any more (stopped, its
    // socket full) gives up after the call patience too.
    const timeval patience{kCallPatienceMs / 1000, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

std::shared_ptr<wire::SharedChannels> receiveChannels(int socket) {
    const int regionFd = wire::receiveChannelRegion(socket);
    struct stat status {};
    if (regionFd < 0 || ::fstat(regionFd, &status) != 0) {
        if (regionFd >= 0)
            ::close(regionFd);
        return nullptr;
    }
    const RegionKey key{status.st_dev, status.st_ino};
    std::lock_guard<std::mutex> lock(regionsMutex);
    // The same memory already mapped is reused and the new descriptor closed. lock() yields null
    // once every holder is gone, and a fresh attach follows.
    if (auto mapped = regions[key].lock()) {
        ::close(regionFd);
        return mapped;
    }
    std::shared_ptr<wire::SharedChannels> mapped = wire::SharedChannels::attach(regionFd);
    // A failed attach leaves the entry empty, so the next connection tries again.
    if (mapped)
        regions[key] = mapped;
    return mapped;
}

CallResult CardConnection::call(wire::Request &request, wire::Response &response, bool interruptible,
                                int64_t limitMs) {
    // The lock covers the whole exchange, so another thread waits until this response is read.
    std::lock_guard<std::mutex> lock(callMutex_);
    if (broken_)
        return CallResult::Lost;
    // The numbering is shared with post, so each response is matched only to its own request.
    request.header.sequence = nextSequence_++;
    if (!wire::sendRequest(socket_, request)) {
        broken_ = true;
        return CallResult::Lost;
    }
    wire::ReceiveLimit limit;
    limit.deadlineMs = wire::monotonicMs() + limitMs;
    wire::ReceiveLimit *bounded = limitMs == kNoCallLimit ? nullptr : &limit;
    for (;;) {
        bool interrupted = false;
        if (!wire::receiveResponse(socket_, response, interruptible ? &interrupted : nullptr, bounded)) {
            if (limit.timedOut) {
                // A time-out before any response byte leaves the stream whole, and the late reply
                // is later skipped by its sequence. A time-out in mid-message breaks the
                // connection.
                broken_ = limit.started;
                return CallResult::TimedOut;
            }
            return interrupted ? CallResult::Interrupted : CallResult::Lost;
        }
        // Older sequence numbers belong to calls abandoned on a signal.
        if (response.header.sequence == request.header.sequence)
            return CallResult::Done;
    }
}

// This uses the same lock and numbering as call but reads no response.
bool CardConnection::post(wire::Request &request) {
    std::lock_guard<std::mutex> lock(callMutex_);
    request.header.sequence = nextSequence_++;
    return wire::sendRequest(socket_, request);
}

} // namespace korvan::driver
