// The PCI card's own resources shared by all its clients: traffic channels (in the channel
// region that clients also reach directly) and events lists. No clock of its own: callers
// pass the time.
#ifndef KORVAN_PLATFORM_BOARD_H
#define KORVAN_PLATFORM_BOARD_H

#include "wire/SharedChannels.h"

#include <cstdint>
#include <memory>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace korvan::vcard {

using Frame = std::vector<uint8_t>;
using ClientId = uint64_t;

struct Event {
    uint32_t id = 0;
    uint32_t data = 0;
    uint64_t timeUs = 0;
};

enum class WaitOutcome { Event, Overflow, Empty, NoList };

class Board {
public:
    static constexpr size_t kChannelDepth = wire::SharedChannels::kChannelDepth;

    // Makes the channel region; throws std::runtime_error when no memory can be had.
    Board();

    // The channel region handed to every client.
    wire::SharedChannels &channels() { return *channels_; }

    // Queues a frame on a channel and raises the channel's id as an event.
    void queueFrame(uint32_t channel, Frame frame, uint64_t nowUs);
    std::optional<Frame> takeFrame(uint32_t channel);
    void clearChannels();

    // Raises an event in every list that holds its id.
    void raise(uint32_t id, uint32_t data, uint64_t nowUs);

    uint32_t createList(ClientId owner, uint32_t capacity);
    bool addEvent(ClientId owner, uint32_t list, uint32_t eventId);
    bool flushEvent(ClientId owner, uint32_t list, uint32_t eventId);
    bool deleteList(ClientId owner, uint32_t list);
    void deleteListsOf(ClientId owner);
    WaitOutcome takeEvent(ClientId owner, uint32_t list, Event &event);
    std::optional<uint32_t> queuedEvents(ClientId owner, uint32_t list) const;

private:
    struct EventList {
        ClientId owner = 0;
        uint32_t capacity = 0;
        std::set<uint32_t> ids;
        std::deque<Event> queue;
        bool overflowed = false;
    };

    EventList *findList(ClientId owner, uint32_t list);
    // Clients send writes on the channels that lists wait for through the card, which
    // raises their events: the ids of a list going away are no longer waited for by it.
    void unwatchIds(const EventList &list);

    std::unique_ptr<wire::SharedChannels> channels_;
    std::map<uint32_t, EventList> lists_;
    uint32_t nextList_ = 1;
};

} // namespace korvan::vcard

#endif
