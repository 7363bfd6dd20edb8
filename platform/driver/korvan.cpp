// Driver calls of the stand-in: each one is a request to the virtual card that owns the
// handle, answered with the result and error code the card decided.
#include "korvan/korvan.h"

#include "driver/CardConnection.h"
#include "korvan/korvutilFrame.h"
#include "wire/CardFolder.h"
#include "wire/CardPaths.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using korvan::driver::CallResult;
using korvan::driver::CardConnection;
using korvan::wire::Op;
using korvan::wire::Request;
using korvan::wire::Response;
using korvan::wire::SharedChannels;

namespace {

const char *const kRefusalPrefix = "libkorvan: ";

std::mutex handlesMutex;
std::map<korvanFd, std::shared_ptr<CardConnection>> handles;
// Changed under handlesMutex by every open and close, so a thread's remembered handle is
// taken again only while the set of handles is the one it was found in.
std::atomic<uint64_t> handlesVersion{0};

// The handle a thread used last: a cyclic program reads and writes hundreds of messages on
// one handle per cycle, and finding it costs no lock then.
struct RecentHandle {
    korvanFd fd = -1;
    uint64_t version = 0;
    std::shared_ptr<CardConnection> connection;
};
thread_local RecentHandle recentHandle;

int setError(korvanU32 *err, korvanU32 code) {
    if (err)
        *err = code;
    return code == KORVAN_ERR_NONE ? 0 : -1;
}

// The connection of an open handle, or null. The calling thread keeps it alive until its next
// lookup, even when another thread closes the handle meanwhile.
CardConnection *findHandle(korvanFd fd) {
    RecentHandle &recent = recentHandle;
    if (recent.connection && recent.fd == fd &&
        recent.version == handlesVersion.load(std::memory_order_acquire))
        return recent.connection.get();
    std::lock_guard<std::mutex> lock(handlesMutex);
    const auto found = handles.find(fd);
    recent.fd = fd;
    recent.version = handlesVersion.load(std::memory_order_relaxed);
    recent.connection = found == handles.end() ? nullptr : found->second;
    return recent.connection.get();
}

// Load-protocol frames are for the card logic, so they always go to the card; the card
// itself tells them from traffic by their whole header, this is only its first bytes.
bool mayBeLoadFrame(const uint8_t *bytes, korvanU32 size) {
    return size >= KVU_INNER_HEADER_SIZE && bytes[KVU_INNER_OFF_MAGIC] == KVU_INNER_MAGIC_0 &&
           bytes[KVU_INNER_OFF_MAGIC + 1] == KVU_INNER_MAGIC_1 &&
           bytes[KVU_INNER_OFF_MAGIC + 2] == KVU_INNER_MAGIC_2 &&
           bytes[KVU_INNER_OFF_MAGIC + 3] == KVU_INNER_MAGIC_3;
}

korvanU32 listNumber(korvanEventsList list) {
    return static_cast<korvanU32>(reinterpret_cast<uintptr_t>(list));
}

korvanEventsList listHandle(korvanU32 number) {
    return reinterpret_cast<korvanEventsList>(static_cast<uintptr_t>(number));
}

Request makeRequest(Op op, korvanU32 a0 = 0, korvanU32 a1 = 0, korvanU32 a2 = 0, korvanU32 a3 = 0) {
    Request request;
    request.header.op = static_cast<uint32_t>(op);
    request.header.args[0] = a0;
    request.header.args[1] = a1;
    request.header.args[2] = a2;
    request.header.args[3] = a3;
    return request;
}

// Runs one request; the card's result and error come back as the call's own. A card that
// does not answer within `limitMs` fails the call as timed out.
int exchange(korvanFd fd, Request &request, Response &response, korvanU32 *err, bool interruptible = false,
             int64_t limitMs = korvan::driver::kCallPatienceMs) {
    const auto connection = findHandle(fd);
    if (!connection)
        return setError(err, KORVAN_ERR_BAD_HANDLE);
    switch (connection->call(request, response, interruptible, limitMs)) {
    case CallResult::Interrupted:
        return setError(err, KORVAN_ERR_WAIT_INTERRUPTED);
    case CallResult::TimedOut:
        return setError(err, KORVAN_ERR_WAIT_TIMEOUT);
    case CallResult::Lost:
        return setError(err, KORVAN_ERR_LINK_LOST);
    case CallResult::Done:
        break;
    }
    if (err)
        *err = response.header.err;
    return response.header.result;
}

bool socketFileExists(int index) {
    struct stat status {};
    return ::lstat(korvan::wire::cardSocketPath(index).c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

int openCard(int index, korvanFd *fd, korvanU32 *err) {
    if (fd == nullptr || index < 0)
        return setError(err, KORVAN_ERR_BAD_ARGUMENT);
    if (const auto refusal = korvan::wire::untrustedFolder(korvan::wire::cardDirectory())) {
        std::fprintf(stderr, "%s%s\n", kRefusalPrefix, refusal->c_str());
        return setError(err, KORVAN_ERR_FAILED);
    }
    // No socket file: no such card. A socket file nobody answers on (a stopped card, or
    // one killed without removing it) is a card that does not answer.
    if (!socketFileExists(index))
        return setError(err, KORVAN_ERR_NO_DEVICE);
    const int socket = korvan::driver::connectToCard(index);
    if (socket < 0)
        return setError(err, KORVAN_ERR_LINK_LOST);
    auto channels = korvan::driver::receiveChannels(socket);
    if (!channels) {
        ::close(socket);
        return setError(err, KORVAN_ERR_LINK_LOST);
    }
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        handles[socket] = std::make_shared<CardConnection>(socket, std::move(channels));
        handlesVersion.fetch_add(1, std::memory_order_release);
    }
    *fd = socket;
    return setError(err, KORVAN_ERR_NONE);
}

} // namespace

extern "C" {

int korvanOpen(const char *deviceName, int, korvanFd *fd, korvanU32 *err) {
    const auto index = korvan::driver::cardIndexFromDevice(deviceName);
    if (!index)
        return setError(err, KORVAN_ERR_NO_DEVICE);
    return openCard(*index, fd, err);
}

int korvanOpenIndex(int cardIndex, int, korvanFd *fd, korvanU32 *err) { return openCard(cardIndex, fd, err); }

int korvanClose(korvanFd fd, korvanU32 *err) {
    std::shared_ptr<CardConnection> connection;
    {
        std::lock_guard<std::mutex> lock(handlesMutex);
        const auto found = handles.find(fd);
        if (found == handles.end())
            return setError(err, KORVAN_ERR_BAD_HANDLE);
        connection = found->second;
        handles.erase(found);
        handlesVersion.fetch_add(1, std::memory_order_release);
    }
    if (recentHandle.fd == fd)
        recentHandle.connection.reset();
    ::close(fd);
    return setError(err, KORVAN_ERR_NONE);
}

int korvanReset(korvanFd fd, korvanU32 *err) {
    Request request = makeRequest(Op::Reset);
    Response response;
    return exchange(fd, request, response, err);
}

int korvanGetStatus(korvanFd fd, korvanU32 *status, korvanU32 *err) {
    if (status == nullptr)
        return setError(err, KORVAN_ERR_BAD_ARGUMENT);
    Request request = makeRequest(Op::Status);
    Response response;
    const int result = exchange(fd, request, response, err);
    if (result == 0)
        *status = response.header.values[0];
    return result;
}

int korvanWrite(korvanFd fd, korvanU32 korvanId, korvanU32 kind, const void *buffer, korvanU32 size,
                korvanU32 flags, korvanU32 *err) {
    if ((buffer == nullptr && size > 0) || size > korvan::wire::kMaxData)
        return setError(err, KORVAN_ERR_BAD_ARGUMENT);
    const auto connection = findHandle(fd);
    if (!connection)
        return setError(err, KORVAN_ERR_BAD_HANDLE);
    const auto *bytes = static_cast<const uint8_t *>(buffer);
    if (kind == KORVAN_KIND_FRAME && !mayBeLoadFrame(bytes, size)) {
        switch (connection->channels().pushUnlessWatched(korvanId, bytes, size)) {
        case SharedChannels::ClientWrite::Queued:
        case SharedChannels::ClientWrite::Posted:
        case SharedChannels::ClientWrite::Lost:
            setError(err, KORVAN_ERR_NONE);
            return static_cast<int>(size);
        case SharedChannels::ClientWrite::PostedWakeCard: {
            // The frame takes its way across the bench after the call returns, as on a
            // real network; a card asleep on its sockets is woken to take it.
            Request request = makeRequest(Op::WakeCard);
            if (!connection->post(request))
                return setError(err, KORVAN_ERR_LINK_LOST);
            setError(err, KORVAN_ERR_NONE);
            return static_cast<int>(size);
        }
        case SharedChannels::ClientWrite::ThroughCard:
            break;
        }
    }
    Request request = makeRequest(Op::Write, korvanId, kind, flags);
    request.data.assign(bytes, bytes + size);
    Response response;
    return exchange(fd, request, response, err);
}

int korvanRead(korvanFd fd, korvanU32 korvanId, korvanU32 kind, void *buffer, korvanU32 size,
               korvanU32 /*flags*/, korvanU32 *err) {
    if ((buffer == nullptr && size > 0) || kind != KORVAN_KIND_FRAME)
        return setError(err, KORVAN_ERR_BAD_ARGUMENT);
    const auto connection = findHandle(fd);
    if (!connection)
        return setError(err, KORVAN_ERR_BAD_HANDLE);
    const auto copied = connection->channels().pop(korvanId, static_cast<uint8_t *>(buffer), size);
    if (!copied)
        return setError(err, KORVAN_ERR_NO_FRAME);
    setError(err, KORVAN_ERR_NONE);
    return static_cast<int>(*copied);
}

int korvanCreateEventsList(korvanFd fd, korvanU32 capacity, korvanEventsList *list, korvanU32 *err) {
    if (list == nullptr)
        return setError(err, KORVAN_ERR_BAD_ARGUMENT);
    Request request = makeRequest(Op::CreateList, capacity);
    Response response;
    const int result = exchange(fd, request, response, err);
    if (result == 0)
        *list = listHandle(response.header.values[0]);
    return result;
}

int korvanAddEventInList(korvanFd fd, korvanEventsList list, korvanU32 eventId, korvanU32 mode,
                         korvanU32 *err) {
    Request request = makeRequest(Op::AddEvent, listNumber(list), eventId, mode);
    Response response;
    return exchange(fd, request, response, err);
}

int korvanFlushEvent(korvanFd fd, korvanEventsList list, korvanU32 eventId, korvanU32 *err) {
    Request request = makeRequest(Op::FlushEvent, listNumber(list), eventId);
    Response response;
    return exchange(fd, request, response, err);
}

int korvanWaitEvents(korvanFd fd, korvanEventsList list, korvanU32 timeoutMs, korvanU32 *eventId,
                     korvanU32 *eventData, uint64_t *productionTime, korvanU32 *err) {
    Request request = makeRequest(Op::WaitEvents, listNumber(list), timeoutMs);
    Response response;
    // The card holds the wait up to its time-out; the call waits that long and its patience.
    const int64_t limitMs = timeoutMs == KORVAN_WAIT_FOREVER
                                ? korvan::driver::kNoCallLimit
                                : static_cast<int64_t>(timeoutMs) + korvan::driver::kCallPatienceMs;
    const int result = exchange(fd, request, response, err, true, limitMs);
    if (result != 0)
        return result;
    if (eventId)
        *eventId = response.header.values[0];
    if (eventData)
        *eventData = response.header.values[1];
    if (productionTime)
        *productionTime = response.header.time;
    return result;
}

int korvanGetQueuedEventsNumber(korvanFd fd, korvanEventsList list, korvanU32 *count, korvanU32 *err) {
    if (count == nullptr)
        return setError(err, KORVAN_ERR_BAD_ARGUMENT);
    Request request = makeRequest(Op::QueuedEvents, listNumber(list));
    Response response;
    const int result = exchange(fd, request, response, err);
    if (result == 0)
        *count = response.header.values[0];
    return result;
}

int korvanDeleteEventsList(korvanFd fd, korvanEventsList list, korvanU32 *err) {
    Request request = makeRequest(Op::DeleteList, listNumber(list));
    Response response;
    return exchange(fd, request, response, err);
}

} // extern "C"
