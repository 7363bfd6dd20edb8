#include "vcard/SocketServer.h"

#include "korvan/korvan.h"
#include "vcard/OwnerOnly.h"
#include "vcard/ProgramOutput.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvan::vcard {

using wire::Op;
using wire::Request;
using wire::Response;

namespace {

const char *const kAlreadyServed = "another korvan_vcard already serves ";
const char *const kCannotListen = "cannot listen on ";
const char *const kNoDescriptors = "no descriptor left for a new client (";
const char *const kClientsWait = "): new clients wait until one is freed";
constexpr uint32_t kCardReady = 1;
// A card out of descriptors tries accepting again after this long, or when a client goes.
constexpr uint64_t kAcceptBackoffUs = 100000;
// What one client's socket is read for in one round, so that a client sending without a
// pause does not keep the loop from the others.
constexpr size_t kReadPerRound = 64 * 1024;

bool outOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

Response reply(int32_t result, uint32_t err) {
    Response response;
    response.header.result = result;
    response.header.err = err;
    return response;
}

Response done() { return reply(0, KORVAN_ERR_NONE); }

Response refused(uint32_t err) { return reply(-1, err); }

Response eventResponse(const Event &event) {
    Response response = done();
    response.header.values[0] = event.id;
    response.header.values[1] = event.data;
    response.header.time = event.timeUs;
    return response;
}

bool fillAddress(const std::string &path, sockaddr_un &address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A socket file nobody answers on is left over from a card that did not stop cleanly.
bool someoneServes(const sockaddr_un &address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const bool served = ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(probe);
    return served;
}

} // namespace

uint64_t monotonicUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

SocketServer::~SocketServer() {
    for (const auto &entry : clients_)
        ::close(entry.first);
    if (epollFd_ >= 0)
        ::close(epollFd_);
    for (const Served &served : served_) {
        if (served.listenFd < 0)
            continue;
        ::close(served.listenFd);
        ::unlink(served.socketPath.c_str());
    }
}

void SocketServer::addCard(CardFront &card, std::string socketPath) {
    served_.push_back(Served{&card, std::move(socketPath), -1});
}

void SocketServer::afterEvents(std::function<std::optional<uint64_t>(uint64_t)> hook) {
    afterEvents_ = std::move(hook);
}

namespace {

// A listening socket on `path`; -1 with `error` set when it cannot be made.
int listenOn(const std::string &path, std::string &error) {
    sockaddr_un address;
    if (!fillAddress(path, address)) {
        error = kCannotListen + path;
        return -1;
    }
    if (someoneServes(address)) {
        error = kAlreadyServed + path;
        return -1;
    }
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool bound = false;
    if (fd >= 0) {
        // The socket file is made for the owner alone from its first instant.
        OwnerOnlyCreation ownerOnly;
        bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                ::chmod(path.c_str(), kOwnerFileMode) == 0;
    }
    if (!bound || ::listen(fd, SOMAXCONN) != 0) {
        error = kCannotListen + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool SocketServer::listen(std::string &error) {
    for (Served &served : served_) {
        served.listenFd = listenOn(served.socketPath, error);
        if (served.listenFd < 0)
            return false;
    }
    return true;
}

const SocketServer::Served *SocketServer::servedOn(int fd) const {
    for (const Served &served : served_)
        if (served.listenFd == fd)
            return &served;
    return nullptr;
}

void SocketServer::watch(int fd, std::function<void()> onReadable) {
    watchedFd_ = fd;
    onWatched_ = std::move(onReadable);
}

void SocketServer::acceptClient(const Served &served) {
    for (;;) {
        const int fd = ::accept4(served.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (outOfDescriptors(errno)) {
                if (!exhaustionTold_)
                    warn(kNoDescriptors + std::string(std::strerror(errno)) + kClientsWait);
                exhaustionTold_ = true;
                pauseAccepting(monotonicUs());
            }
            return;
        }
        exhaustionTold_ = false;
        // A client that cannot take the region (a probe that already hung up) is let go.
        if (!admit(fd) || !wire::sendChannelRegion(fd, served.card->board().channels().fd())) {
            ::close(fd);
            continue;
        }
        Client &client = clients_[fd];
        client.id = nextClient_++;
        client.card = served.card;
        client.interest = EPOLLIN;
        watchReadable(fd);
    }
}

// Only the card's own user is served; a refusal is told once per user.
bool SocketServer::admit(int fd) {
    const auto refusal = foreignPeer(fd);
    if (!refusal)
        return true;
    if (refusalsTold_.insert(*refusal).second)
        warn(*refusal);
    return false;
}

// Descriptors ran out: the listening sockets leave the loop for a while, since they would
// report the waiting clients again at once.
void SocketServer::pauseAccepting(uint64_t nowUs) {
    if (acceptResumeUs_)
        return;
    for (const Served &served : served_)
        ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, served.listenFd, nullptr);
    acceptResumeUs_ = nowUs + kAcceptBackoffUs;
}

void SocketServer::resumeAccepting() {
    if (!acceptResumeUs_)
        return;
    acceptResumeUs_.reset();
    for (const Served &served : served_)
        watchReadable(served.listenFd);
}

void SocketServer::watchFor(int fd, uint32_t events, int operation) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    ::epoll_ctl(epollFd_, operation, fd, &event);
}

void SocketServer::watchReadable(int fd) { watchFor(fd, EPOLLIN, EPOLL_CTL_ADD); }

// A client is read while its answers do not pile up, and written to while it has some.
void SocketServer::updateInterest(int fd, Client &client) {
    const uint32_t wanted =
        (client.outbox.full() ? 0u : uint32_t{EPOLLIN}) | (client.outbox.empty() ? 0u : uint32_t{EPOLLOUT});
    if (wanted == client.interest)
        return;
    client.interest = wanted;
    watchFor(fd, wanted, EPOLL_CTL_MOD);
}

void SocketServer::dropClient(int fd) {
    Client &client = clients_[fd];
    if (client.card)
        client.card->board().deleteListsOf(client.id);
    ::close(fd);
    clients_.erase(fd);
    waiting_.erase(fd);
    resumeAccepting(); // a descriptor was freed
}

bool SocketServer::answer(int fd, Client &client, const Response &response) {
    client.outbox.append(wire::encodeResponse(response));
    return client.outbox.flush(fd);
}

// Reads what the client sent and answers every complete request; false when the client
// has gone or broke the protocol.
bool SocketServer::readClient(int fd, Client &client) {
    uint8_t chunk[8192];
    // Requests sent just before the client hung up are still served (posted writes).
    bool hungUp = false;
    for (size_t taken = 0; taken < kReadPerRound;) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got == 0) {
            hungUp = true;
            break;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            return false;
        }
        client.received.insert(client.received.end(), chunk, chunk + got);
        taken += static_cast<size_t>(got);
    }
    return serveReceived(fd, client) && !hungUp;
}

// Answers the complete requests received so far, until the client's answers pile up (the
// rest waits until it takes them); false when the client broke the protocol or is gone.
bool SocketServer::serveReceived(int fd, Client &client) {
    while (!client.outbox.full()) {
        Request request;
        bool complete = false;
        if (!wire::takeRequest(client.received, request, complete))
            return false;
        if (!complete)
            return true;
        // A new request means the client gave up its pending wait (a signal came); a wake-up
        // for the card's inbox is no call of the client's.
        if (client.wait && static_cast<Op>(request.header.op) != Op::WakeCard) {
            Response interrupted = refused(KORVAN_ERR_WAIT_INTERRUPTED);
            interrupted.header.sequence = client.wait->sequence;
            client.wait.reset();
            waiting_.erase(fd);
            if (!answer(fd, client, interrupted))
                return false;
        }
        std::optional<Response> response = serve(client, request);
        if (client.wait)
            waiting_.insert(fd);
        if (!response)
            continue;
        response->header.sequence = request.header.sequence;
        if (!answer(fd, client, *response))
            return false;
    }
    return true;
}

// One client's readiness: its answers go out first, then what it sent is read. A client
// not read for now (too much unread) that hangs up is let go.
bool SocketServer::serveClientEvents(int fd, Client &client, uint32_t events) {
    if ((events & EPOLLOUT) && !(client.outbox.flush(fd) && serveReceived(fd, client)))
        return false;
    if (events & EPOLLIN)
        return readClient(fd, client);
    return (events & (EPOLLHUP | EPOLLERR)) == 0;
}

Response SocketServer::serveWrite(const Client &client, const Request &request) {
    if (request.header.args[1] != KORVAN_KIND_FRAME)
        return refused(KORVAN_ERR_BAD_ARGUMENT);
    const auto length = static_cast<int32_t>(request.data.size());
    client.card->write(request.header.args[0], request.data, monotonicUs());
    return reply(length, KORVAN_ERR_NONE);
}

// Events-list calls other than the wait: every list belongs to the client that made it.
Response SocketServer::serveList(const Client &client, const Request &request) {
    Board &board = client.card->board();
    const uint32_t *args = request.header.args;
    Response response = done();
    switch (static_cast<Op>(request.header.op)) {
    case Op::CreateList:
        if (args[0] == 0)
            return refused(KORVAN_ERR_BAD_ARGUMENT);
        response.header.values[0] = board.createList(client.id, args[0]);
        return response;
    case Op::AddEvent:
        return board.addEvent(client.id, args[0], args[1]) ? response : refused(KORVAN_ERR_BAD_HANDLE);
    case Op::FlushEvent:
        return board.flushEvent(client.id, args[0], args[1]) ? response : refused(KORVAN_ERR_BAD_HANDLE);
    case Op::DeleteList:
        return board.deleteList(client.id, args[0]) ? response : refused(KORVAN_ERR_BAD_HANDLE);
    case Op::QueuedEvents: {
        const auto count = board.queuedEvents(client.id, args[0]);
        if (!count)
            return refused(KORVAN_ERR_BAD_HANDLE);
        response.header.values[0] = *count;
        return response;
    }
    default:
        return refused(KORVAN_ERR_BAD_ARGUMENT);
    }
}

// Writes clients posted to a card that forwards every frame, in the order they were posted.
void SocketServer::takePostedWrites(CardFront &card) {
    wire::SharedChannels &channels = card.board().channels();
    while (auto posted = channels.takePosted())
        card.write(posted->channel, std::move(posted->bytes), monotonicUs());
}

void SocketServer::takeAllPostedWrites() {
    for (const Served &served : served_)
        takePostedWrites(*served.card);
}

// Before the loop sleeps: false when some card's inbox got frames meanwhile (the loop must
// not sleep). Otherwise the next client posting to a card wakes the loop through its socket.
bool SocketServer::cardsSleepUnlessPosted() {
    bool asleep = true;
    for (const Served &served : served_)
        if (!served.card->board().channels().sleepUnlessPosted())
            asleep = false;
    return asleep;
}

std::optional<Response> SocketServer::serve(Client &client, const Request &request) {
    // What the client posted before this request is taken first, so that its writes reach
    // the card in the order it made them.
    takePostedWrites(*client.card);
    switch (static_cast<Op>(request.header.op)) {
    case Op::Write:
        return serveWrite(client, request);
    case Op::WakeCard:
        return std::nullopt;
    case Op::Reset:
        client.card->resetBoard();
        return done();
    case Op::Status: {
        Response response = done();
        response.header.values[0] = kCardReady;
        return response;
    }
    case Op::WaitEvents: {
        Response response = serveWait(client, request);
        if (client.wait)
            return std::nullopt;
        return response;
    }
    default:
        return serveList(client, request);
    }
}

// Answers at once when an event (or an overflow) is there; otherwise parks the wait.
Response SocketServer::serveWait(Client &client, const Request &request) {
    const uint32_t list = request.header.args[0];
    const uint32_t timeoutMs = request.header.args[1];
    Event event;
    switch (client.card->board().takeEvent(client.id, list, event)) {
    case WaitOutcome::Event:
        return eventResponse(event);
    case WaitOutcome::Overflow:
        return refused(KORVAN_ERR_EVENT_OVERFLOW);
    case WaitOutcome::NoList:
        return refused(KORVAN_ERR_BAD_HANDLE);
    case WaitOutcome::Empty:
        break;
    }
    if (timeoutMs == 0)
        return refused(KORVAN_ERR_WAIT_TIMEOUT);
    ParkedWait wait;
    wait.sequence = request.header.sequence;
    wait.list = list;
    if (timeoutMs != KORVAN_WAIT_FOREVER)
        wait.deadlineUs = monotonicUs() + uint64_t{timeoutMs} * 1000u;
    client.wait = wait;
    return done();
}

void SocketServer::answerParkedWaits(uint64_t nowUs) {
    std::vector<int> lost;
    for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
        const int fd = *waiting;
        Client &client = clients_[fd];
        Event event;
        std::optional<Response> response;
        switch (client.card->board().takeEvent(client.id, client.wait->list, event)) {
        case WaitOutcome::Event:
            response = eventResponse(event);
            break;
        case WaitOutcome::Overflow:
            response = refused(KORVAN_ERR_EVENT_OVERFLOW);
            break;
        case WaitOutcome::NoList:
            response = refused(KORVAN_ERR_BAD_HANDLE);
            break;
        case WaitOutcome::Empty:
            if (client.wait->deadlineUs && *client.wait->deadlineUs <= nowUs)
                response = refused(KORVAN_ERR_WAIT_TIMEOUT);
            break;
        }
        if (!response) {
            ++waiting;
            continue;
        }
        response->header.sequence = client.wait->sequence;
        client.wait.reset();
        waiting = waiting_.erase(waiting);
        if (answer(fd, client, *response))
            updateInterest(fd, client);
        else
            lost.push_back(fd);
    }
    for (int fd : lost)
        dropClient(fd);
}

int SocketServer::pollTimeoutMs(uint64_t nowUs) const {
    std::optional<uint64_t> next = nextTimerDueUs();
    if (nextAfterEventsUs_ && (!next || *nextAfterEventsUs_ < *next))
        next = nextAfterEventsUs_;
    for (const int fd : waiting_) {
        const auto &wait = clients_.at(fd).wait;
        if (wait && wait->deadlineUs && (!next || *wait->deadlineUs < *next))
            next = wait->deadlineUs;
    }
    if (acceptResumeUs_ && (!next || *acceptResumeUs_ < *next))
        next = acceptResumeUs_;
    if (!next)
        return -1;
    if (*next <= nowUs)
        return 0;
    const uint64_t waitMs = (*next - nowUs + 999) / 1000;
    return waitMs > INT_MAX ? INT_MAX : static_cast<int>(waitMs);
}

// Every card served runs timers of its own.
std::optional<uint64_t> SocketServer::nextTimerDueUs() const {
    std::optional<uint64_t> next;
    for (const Served &served : served_) {
        const auto due = served.card->timers().nextDueUs();
        if (due && (!next || *due < *next))
            next = due;
    }
    return next;
}

void SocketServer::fireTimers(uint64_t nowUs) {
    for (const Served &served : served_)
        served.card->timers().fire(served.card->board(), nowUs);
}

void SocketServer::run(int stopFd) {
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epollFd_ < 0)
        return;
    watchReadable(stopFd);
    for (const Served &served : served_)
        watchReadable(served.listenFd);
    if (watchedFd_ >= 0)
        watchReadable(watchedFd_);
    constexpr int kBatch = 64;
    epoll_event ready[kBatch];
    for (;;) {
        const int timeoutMs = cardsSleepUnlessPosted() ? pollTimeoutMs(monotonicUs()) : 0;
        const int count = ::epoll_wait(epollFd_, ready, kBatch, timeoutMs);
        if (count < 0 && errno != EINTR)
            return;
        fireTimers(monotonicUs());
        for (int i = 0; i < count; ++i) {
            const int fd = ready[i].data.fd;
            if (fd == stopFd)
                return;
            if (const Served *served = servedOn(fd)) {
                acceptClient(*served);
            } else if (fd == watchedFd_) {
                onWatched_();
            } else {
                const auto client = clients_.find(fd);
                if (client == clients_.end())
                    continue;
                if (serveClientEvents(fd, client->second, ready[i].events))
                    updateInterest(fd, client->second);
                else
                    dropClient(fd);
            }
        }
        if (acceptResumeUs_ && *acceptResumeUs_ <= monotonicUs())
            resumeAccepting();
        takeAllPostedWrites();
        answerParkedWaits(monotonicUs());
        if (afterEvents_)
            nextAfterEventsUs_ = afterEvents_(monotonicUs());
    }
}

} // namespace korvan::vcard
