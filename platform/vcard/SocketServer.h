// The card's Unix-socket front end: serves any number of driver clients at once from one
// epoll loop, with waits for events parked until an event or their deadline comes. Each new
// client first receives the card's channel region, where it reads and writes traffic
// without a request; the socket carries the rest (load frames, writes the card must see,
// events, resets). The loop never blocks on one client: answers queue per client, a
// client with too much unread stops being read, and a card out of descriptors stops
// accepting for a while instead of retrying at once. Only the card's own user is served.
#ifndef KORVAN_PLATFORM_SOCKETSERVER_H
#define KORVAN_PLATFORM_SOCKETSERVER_H

#include "vcard/Board.h"
#include "vcard/CardFront.h"
#include "vcard/ClientOutbox.h"
#include "wire/WireProtocol.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvan::vcard {

uint64_t monotonicUs();

class SocketServer {
public:
    SocketServer() = default;
    ~SocketServer();
    SocketServer(const SocketServer &) = delete;
    SocketServer &operator=(const SocketServer &) = delete;

    // A card to serve on its own socket (before listen).
    void addCard(CardFront &card, std::string socketPath);

    // Binds and listens on every card's socket; false with `error` set when one cannot be
    // made (another card already serves the path, the folder is missing...).
    bool listen(std::string &error);

    // An extra descriptor served by the loop (the Ethernet front end).
    void watch(int fd, std::function<void()> onReadable);

    // Called after every round of events with the time; returns when it wants to be called
    // again at the latest, if it has something pending.
    void afterEvents(std::function<std::optional<uint64_t>(uint64_t)> hook);

    // Runs until `stopFd` becomes readable.
    void run(int stopFd);

private:
    struct ParkedWait {
        uint32_t sequence = 0;
        uint32_t list = 0;
        std::optional<uint64_t> deadlineUs;
    };
    struct Served {
        CardFront *card = nullptr;
        std::string socketPath;
        int listenFd = -1;
    };
    struct Client {
        ClientId id = 0;
        CardFront *card = nullptr;
        std::vector<uint8_t> received;
        std::optional<ParkedWait> wait;
        ClientOutbox outbox;
        uint32_t interest = 0; // epoll events the loop watches the client for
    };

    void acceptClient(const Served &served);
    bool admit(int fd);
    void pauseAccepting(uint64_t nowUs);
    void resumeAccepting();
    bool readClient(int fd, Client &client);
    bool serveReceived(int fd, Client &client);
    bool answer(int fd, Client &client, const wire::Response &response);
    bool serveClientEvents(int fd, Client &client, uint32_t events);
    void updateInterest(int fd, Client &client);
    std::optional<wire::Response> serve(Client &client, const wire::Request &request);
    wire::Response serveWrite(const Client &client, const wire::Request &request);
    wire::Response serveList(const Client &client, const wire::Request &request);
    wire::Response serveWait(Client &client, const wire::Request &request);
    void answerParkedWaits(uint64_t nowUs);
    static void takePostedWrites(CardFront &card);
    void takeAllPostedWrites();
    bool cardsSleepUnlessPosted();
    void dropClient(int fd);
    int pollTimeoutMs(uint64_t nowUs) const;
    std::optional<uint64_t> nextTimerDueUs() const;
    void fireTimers(uint64_t nowUs);
    void watchReadable(int fd);
    void watchFor(int fd, uint32_t events, int operation);
    const Served *servedOn(int fd) const;

    std::vector<Served> served_;
    std::function<std::optional<uint64_t>(uint64_t)> afterEvents_;
    std::optional<uint64_t> nextAfterEventsUs_;

    std::map<int, Client> clients_;
    std::set<int> waiting_; // clients with a parked wait
    int epollFd_ = -1;
    ClientId nextClient_ = 1;
    int watchedFd_ = -1;
    std::function<void()> onWatched_;
    // Set while accepting waits for descriptors to be freed; when it starts again.
    std::optional<uint64_t> acceptResumeUs_;
    bool exhaustionTold_ = false;
    std::set<std::string> refusalsTold_;
};

} // namespace korvan::vcard

#endif
