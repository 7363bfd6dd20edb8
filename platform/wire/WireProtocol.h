// Request/response messages between the driver stand-in (libkorvan) and korvan_vcard over
// the card's Unix stream socket. Both ends run on the same host, so numbers travel in the
// host's byte order.
#ifndef KORVAN_PLATFORM_WIREPROTOCOL_H
#define KORVAN_PLATFORM_WIREPROTOCOL_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvan::wire {

enum class Op : uint32_t {
    Write = 1,
    Read,
    Reset,
    Status,
    CreateList,
    AddEvent,
    FlushEvent,
    WaitEvents,
    QueuedEvents,
    DeleteList,
    // Wakes a card that forwards every frame to take the writes posted in its inbox (see
    // SharedChannels); the card answers nothing, and a parked wait of the client stays.
    WakeCard,
};

// Largest data part of one message: well above any frame a card carries.
constexpr uint32_t kMaxData = 65536;

struct RequestHeader {
    uint32_t dataLength = 0;
    uint32_t sequence = 0;
    uint32_t op = 0;
    uint32_t args[4] = {0, 0, 0, 0};
};

struct ResponseHeader {
    uint32_t dataLength = 0;
    uint32_t sequence = 0;
    int32_t result = 0;
    uint32_t err = 0;
    uint32_t values[2] = {0, 0};
    uint64_t time = 0;
};

struct Request {
    RequestHeader header;
    std::vector<uint8_t> data;
};

struct Response {
    ResponseHeader header;
    std::vector<uint8_t> data;
};

// How long a receive may wait for its peer: a point in time on the monotonic clock.
struct ReceiveLimit {
    int64_t deadlineMs = 0;
    bool timedOut = false; // the deadline passed before the whole message came
    bool started = false;  // part of the message had come by then
};

// Now on the monotonic clock, in milliseconds, for ReceiveLimit.
int64_t monotonicMs();

// Blocking whole-message transfer on a stream socket. False on a closed or broken socket;
// `interrupted` (when given) tells a signal apart from a lost peer, `limit` (when given)
// a peer that stays silent past its deadline.
bool sendAll(int socket, const void *bytes, size_t length);
bool receiveAll(int socket, void *bytes, size_t length, bool *interrupted = nullptr,
                ReceiveLimit *limit = nullptr);

// A response as it travels (header then data), for a sender that queues it.
std::vector<uint8_t> encodeResponse(const Response &response);

bool sendRequest(int socket, const Request &request);
bool sendResponse(int socket, const Response &response);
bool receiveResponse(int socket, Response &response, bool *interrupted = nullptr,
                     ReceiveLimit *limit = nullptr);

// The first message on a new connection, from the card: a hello carrying the descriptor of
// the card's channel region (see SharedChannels).
bool sendChannelRegion(int socket, int regionFd);
// The region descriptor received on a new connection; -1 when none came in time.
int receiveChannelRegion(int socket);

// Splits complete requests off the front of a receive buffer (the server reads without
// blocking). Returns false when the buffer holds a malformed request.
bool takeRequest(std::vector<uint8_t> &buffer, Request &request, bool &complete);

} // namespace korvan::wire

#endif
