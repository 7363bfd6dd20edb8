/*
 * Keeps the card's channel region and the clients' event lists. A queued frame goes into its
 * channel and raises the channel id in every list that holds it. Each list belongs to one
 * ClientId, and every list call made with another owner behaves as if the list were absent. Adding
 * and deleting lists keeps the region's watched ids in step with the lists' ids.
 */
#include "vcard/Board.h"

#include <algorithm>
#include <stdexcept>

namespace korvan::vcard {

namespace {
const char *const kNoChannelMemory = "cannot make the memory of the card's channels";
}

// A region that cannot be made ends construction with an exception, so a Board never holds a null
// region.
Board::Board() : channels_(wire::SharedChannels::create()) {
    if (!channels_)
        throw std::runtime_error(kNoChannelMemory);
}

void Board::queueFrame(uint32_t channel, Frame frame, uint64_t nowUs) {
    // When the region refuses the frame, no event is raised for it. The event's data is the
    // frame's size in bytes.
    if (!channels_->push(channel, frame.data(), frame.size()))
        return;
    raise(channel, static_cast<uint32_t>(frame.size()), nowUs);
}

std::optional<Frame> Board::takeFrame(uint32_t channel) { return channels_->popFrame(channel); }

void Board::clearChannels() { channels_->clear(); }

void Board::unwatchIds(const EventList &list) {
    for (const uint32_t id : list.ids)
        channels_->unwatch(id);
}

void Board::raise(uint32_t id, uint32_t data, uint64_t nowUs) {
    // Each list holding the id gets its own copy. A full list drops the event and only records
    // that it overflowed.
    for (auto &[number, list] : lists_) {
        if (list.ids.count(id) == 0)
            continue;
        if (list.queue.size() >= list.capacity)
            list.overflowed = true;
        else
            list.queue.push_back(Event{id, data, nowUs});
    }
}

uint32_t Board::createList(ClientId owner, uint32_t capacity) {
    // List numbers start at 1 and are never handed out again during the board's life.
    const uint32_t number = nextList_++;
    EventList &list = lists_[number];
    list.owner = owner;
    list.capacity = capacity;
    return number;
}

Board::EventList *Board::findList(ClientId owner, uint32_t list) {
    const auto found = lists_.find(list);
    // A list owned by another client returns null, just like a list that does not exist.
    if (found == lists_.end() || found->second.owner != owner)
        return nullptr;
    return &found->second;
}

bool Board::addEvent(ClientId owner, uint32_t list, uint32_t eventId) {
    EventList *found = findList(owner, list);
    if (!found)
        return false;
    // The region is told to watch an id only when the id is new to this list, so adding it twice
    // watches once.
    if (found->ids.insert(eventId).second)
        channels_->watch(eventId);
    return true;
}

bool Board::flushEvent(ClientId owner, uint32_t list, uint32_t eventId) {
    EventList *found = findList(owner, list);
    if (!found)
        return false;
    auto &queue = found->queue;
    // Removes only queued events of that id, but clears the overflow flag whatever the id.
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [eventId](const Event &event) { return event.id == eventId; }),
                queue.end());
    found->overflowed = false;
    return true;
}

bool Board::deleteList(ClientId owner, uint32_t list) {
    const EventList *found = findList(owner, list);
    if (!found)
        return false;
    // The ids are unwatched before the list is erased, because `unwatchIds` reads them from the
    // list.
    unwatchIds(*found);
    lists_.erase(list);
    return true;
}

void Board::deleteListsOf(ClientId owner) {
    for (auto at = lists_.begin(); at != lists_.end();) {
        if (at->second.owner != owner) {
            ++at;
            continue;
        }
        unwatchIds(at->second);
        // `erase` returns the next entry, which keeps the loop valid while it removes entries.
        at = lists_.erase(at);
    }
}

WaitOutcome Board::takeEvent(ClientId owner, uint32_t list, Event &event) {
    EventList *found = findList(owner, list);
    if (!found)
        return WaitOutcome::NoList;
    // Overflow is reported once, ahead of the queued events: a full list that lost an event
    // answers Overflow, then its queued events in order, then Empty.
    if (found->overflowed) {
        found->overflowed = false;
        return WaitOutcome::Overflow;
    }
    if (found->queue.empty())
        return WaitOutcome::Empty;
    event = found->queue.front();
    found->queue.pop_front();
    return WaitOutcome::Event;
}

// The same owner check as `findList`, written inline so this method can stay const.
std::optional<uint32_t> Board::queuedEvents(ClientId owner, uint32_t list) const {
    const auto found = lists_.find(list);
    if (found == lists_.end() || found->second.owner != owner)
        return std::nullopt;
    return static_cast<uint32_t>(found->second.queue.size());
}

} // namespace korvan::vcard
