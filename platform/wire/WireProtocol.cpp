#include "wire/WireProtocol.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace korvan::wire {

namespace {
constexpr int kSendPatienceMs = 2000;
}

bool sendAll(int socket, const void *bytes, size_t length)
{
    const auto *at = static_cast<const uint8_t *>(bytes);
    while (length > 0) {
        const ssize_t sent = ::send(socket, at, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A non-blocking peer socket is full: give the reader a moment.
            pollfd writable{socket, POLLOUT, 0};
            if (::poll(&writable, 1, kSendPatienceMs) > 0) continue;
            return false;
        }
        if (sent <= 0) return false;
        at += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

bool receiveAll(int socket, void *bytes, size_t length, bool *interrupted)
{
    auto *at = static_cast<uint8_t *>(bytes);
    while (length > 0) {
        const ssize_t got = ::recv(socket, at, length, 0);
        if (got < 0 && errno == EINTR) {
            if (interrupted) {
                *interrupted = true;
                return false;
            }
            continue;
        }
        if (got <= 0) return false;
        at += got;
        length -= static_cast<size_t>(got);
        // Once part of a message is in, finish it whatever signals come.
        interrupted = nullptr;
    }
    return true;
}

bool sendRequest(int socket, const Request &request)
{
    RequestHeader header = request.header;
    header.dataLength = static_cast<uint32_t>(request.data.size());
    return sendAll(socket, &header, sizeof header) &&
           sendAll(socket, request.data.data(), request.data.size());
}

bool sendResponse(int socket, const Response &response)
{
    ResponseHeader header = response.header;
    header.dataLength = static_cast<uint32_t>(response.data.size());
    std::vector<uint8_t> bytes(sizeof header + response.data.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!response.data.empty())
        std::memcpy(bytes.data() + sizeof header, response.data.data(), response.data.size());
    return sendAll(socket, bytes.data(), bytes.size());
}

bool receiveResponse(int socket, Response &response, bool *interrupted)
{
    if (!receiveAll(socket, &response.header, sizeof response.header, interrupted)) return false;
    if (response.header.dataLength > kMaxData) return false;
    response.data.resize(response.header.dataLength);
    return receiveAll(socket, response.data.data(), response.data.size());
}

bool takeRequest(std::vector<uint8_t> &buffer, Request &request, bool &complete)
{
    complete = false;
    if (buffer.size() < sizeof(RequestHeader)) return true;
    std::memcpy(&request.header, buffer.data(), sizeof request.header);
    if (request.header.dataLength > kMaxData) return false;
    const size_t total = sizeof(RequestHeader) + request.header.dataLength;
    if (buffer.size() < total) return true;
    request.data.assign(buffer.begin() + sizeof(RequestHeader), buffer.begin() + static_cast<std::ptrdiff_t>(total));
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(total));
    complete = true;
    return true;
}

} // namespace korvan::wire
