/*
 * Moves the card's messages over stream sockets. sendAll and receiveAll repeat partial transfers
 * until every byte has gone or come, with a bounded wait for a slow peer. A request or response
 * travels as its header, with dataLength set from the data size, followed by the data.
 * receiveResponse reads one from a socket, while takeRequest cuts whole requests out of a byte
 * buffer. The channel region's descriptor is passed beside a four-byte hello.
 */
#include "wire/WireProtocol.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace korvan::wire {

namespace {
constexpr int kSendPatienceMs = 2000;
constexpr int kHelloPatienceMs = 5000;
constexpr uint32_t kHello = 0x4B56484C; // "KVHL"
} // namespace

bool sendAll(int socket, const void *bytes, size_t length) {
    const auto *at = static_cast<const uint8_t *>(bytes);
    while (length > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE failure instead of a SIGPIPE.
        const ssize_t sent = ::send(socket, at, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking peer socket is full: give the reader a moment.
            pollfd writable{socket, POLLOUT, 0};
            // Waits at most 2000 ms for room; a timeout or a poll failure gives up the whole send.
            if (::poll(&writable, 1, kSendPatienceMs) > 0)
                continue;
            return false;
        }
        if (sent <= 0)
            return false;
        at += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

int64_t monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

namespace {
// Waits until the socket has bytes to read or the limit's deadline passes.
bool readableInTime(int socket, ReceiveLimit &limit, bool *interrupted) {
    for (;;) {
        const int64_t left = limit.deadlineMs - monotonicMs();
        pollfd readable{socket, POLLIN, 0};
        // A passed deadline still takes what is already there.
        const int ready = ::poll(&readable, 1, static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0) {
            limit.timedOut = true;
            return false;
        }
        if (errno != EINTR)
            return true; // let the receive itself report the failure
        // With no interrupted flag, a signal only restarts the wait, and the time left is
        // recomputed from the same deadline.
        if (interrupted) {
            *interrupted = true;
            return false;
        }
    }
}
} // namespace

bool receiveAll(int socket, void *bytes, size_t length, bool *interrupted, ReceiveLimit *limit) {
    auto *at = static_cast<uint8_t *>(bytes);
    while (length > 0) {
        if (limit && !readableInTime(socket, *limit, interrupted))
            return false;
        const ssize_t got = ::recv(socket, at, length, 0);
        if (got < 0 && errno == EINTR) {
            if (interrupted) {
                *interrupted = true;
                return false;
            }
            continue;
        }
        if (got <= 0)
            return false;
        at += got;
        length -= static_cast<size_t>(got);
        // Once part of a message is in, finish it whatever signals come.
        interrupted = nullptr;
        // started lets the caller tell a stall mid-message from a peer that sent nothing.
        if (limit)
            limit->started = true;
    }
    return true;
}

bool sendRequest(int socket, const Request &request) {
    RequestHeader header = request.header;
    // dataLength is always taken from the data, overriding whatever the caller put in the header.
    header.dataLength = static_cast<uint32_t>(request.data.size());
    return sendAll(socket, &header, sizeof header) &&
           sendAll(socket, request.data.data(), request.data.size());
}

std::vector<uint8_t> encodeResponse(const Response &response) {
    ResponseHeader header = response.header;
    header.dataLength = static_cast<uint32_t>(response.data.size());
    // Header and data are packed into one buffer so sendResponse makes a single sendAll call.
    std::vector<uint8_t> bytes(sizeof header + response.data.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!response.data.empty())
        std::memcpy(bytes.data() + sizeof header, response.data.data(), response.data.size());
    return bytes;
}

bool sendResponse(int socket, const Response &response) {
    const std::vector<uint8_t> bytes = encodeResponse(response);
    return sendAll(socket, bytes.data(), bytes.size());
}

bool receiveResponse(int socket, Response &response, bool *interrupted, ReceiveLimit *limit) {
    if (limit)
        limit->started = false;
    if (!receiveAll(socket, &response.header, sizeof response.header, interrupted, limit))
        return false;
    // The length is checked against kMaxData before the resize, so a bad header cannot cause a
    // huge allocation.
    if (response.header.dataLength > kMaxData)
        return false;
    response.data.resize(response.header.dataLength);
    // The data is read with no interrupted flag: once the header is in, the rest is finished.
    return receiveAll(socket, response.data.data(), response.data.size(), nullptr, limit);
}

namespace {
// The hello and room for one descriptor beside it, laid out for sendmsg and recvmsg.
struct HelloMessage {
    uint32_t hello = 0;
    iovec part{};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};

    // message points at this object's own members, which is why copying is deleted: a copy would
    // still point at the original.
    HelloMessage() {
        part = {&hello, sizeof hello};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    HelloMessage(const HelloMessage &) = delete;
    HelloMessage &operator=(const HelloMessage &) = delete;
};
} // namespace

bool sendChannelRegion(int socket, int regionFd) {
    HelloMessage out;
    out.hello = kHello;
    cmsghdr *header = CMSG_FIRSTHDR(&out.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &regionFd, sizeof regionFd);
    // Success means all four hello bytes went out; the descriptor travels with them as SCM_RIGHTS
    // data.
    return ::sendmsg(socket, &out.message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof out.hello);
}

int receiveChannelRegion(int socket) {
    pollfd readable{socket, POLLIN, 0};
    int ready = 0;
    do {
        // Waits up to 5000 ms for the hello, retrying after signals; a timeout or error returns
        // -1.
        ready = ::poll(&readable, 1, kHelloPatienceMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return -1;
    HelloMessage in;
    ssize_t got = 0;
    do {
        got = ::recvmsg(socket, &in.message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    const cmsghdr *header = got > 0 ? CMSG_FIRSTHDR(&in.message) : nullptr;
    int regionFd = -1;
    if (header && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
        header->cmsg_len == CMSG_LEN(sizeof(int)))
        std::memcpy(&regionFd, CMSG_DATA(header), sizeof regionFd);
    if (got != static_cast<ssize_t>(sizeof in.hello) || in.hello != kHello) {
        // A descriptor that came with a wrong or short hello is closed so it does not leak.
        if (regionFd >= 0)
            ::close(regionFd);
        return -1;
    }
    // This may still be -1 when the hello was right but no single descriptor came with it.
    return regionFd;
}

bool takeRequest(std::vector<uint8_t> &buffer, Request &request, bool &complete) {
    complete = false;
    if (buffer.size() < sizeof(RequestHeader))
        return true;
    std::memcpy(&request.header, buffer.data(), sizeof request.header);
    // False only here, for an oversized length. A short buffer returns true with complete false.
    if (request.header.dataLength > kMaxData)
        return false;
    const size_t total = sizeof(RequestHeader) + request.header.dataLength;
    if (buffer.size() < total)
        return true;
    request.data.assign(buffer.begin() + sizeof(RequestHeader),
                        buffer.begin() + static_cast<std::ptrdiff_t>(total));
    // Only the consumed bytes are erased. With a header of H bytes, dataLength 10 and H+15 bytes
    // buffered, 5 bytes of the next request stay.
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(total));
    complete = true;
    return true;
}

} // namespace korvan::wire
