// The traffic channels of one virtual card, held in a memory region that korvan_vcard makes
// and hands to each client when it connects. Clients queue and take traffic frames there
// themselves, under one lock shared by every process, so a read or a write costs no request
// to the card and no more with 4,000 open handles than with 10. The card itself uses the
// same region for what it queues (answers, frames it raises events for, frames it forwards).
#ifndef KORVAN_PLATFORM_SHAREDCHANNELS_H
#define KORVAN_PLATFORM_SHAREDCHANNELS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korvan::wire {

struct ChannelRegion;

class SharedChannels {
public:
    // Frames kept per channel; beyond it the oldest frame makes room, as a card's receive
    // ring would overwrite it.
    static constexpr uint32_t kChannelDepth = 4096;

    // A new region with no frame (the card's); none when no memory can be had.
    static std::unique_ptr<SharedChannels> create();
    // The region behind a descriptor received from the card (the descriptor is kept);
    // none when it is not a channel region of this version.
    static std::unique_ptr<SharedChannels> attach(int fd);
    ~SharedChannels();
    SharedChannels(const SharedChannels &) = delete;
    SharedChannels &operator=(const SharedChannels &) = delete;

    int fd() const { return fd_; }

    // Queues a copy of the frame. False when the card's memory for frames is exhausted or
    // the card knows too many channels: the frame is lost, as on a full card.
    bool push(uint32_t channel, const uint8_t *bytes, size_t length);

    enum class ClientWrite { Queued, ThroughCard, Posted, PostedWakeCard, Lost };
    // A client's write: queued here unless the card must see the frame: a channel some
    // events list waits for (ThroughCard). A card that forwards every frame finds it in its
    // inbox here (Posted); when the card sleeps on its sockets, the writer must wake it
    // (PostedWakeCard), so a burst of writes costs one wake-up.
    ClientWrite pushUnlessWatched(uint32_t channel, const uint8_t *bytes, size_t length);

    // The card's side of the inbox: the oldest posted frame with its channel, if any.
    struct PostedFrame {
        uint32_t channel;
        std::vector<uint8_t> bytes;
    };
    std::optional<PostedFrame> takePosted();
    // Before the card sleeps: false when frames were posted meanwhile (take them first);
    // otherwise the next poster is told to wake the card.
    bool sleepUnlessPosted();

    // Copies at most `capacity` bytes of the channel's oldest frame to `out` and drops the
    // frame; the count copied, or none when the channel is empty.
    std::optional<size_t> pop(uint32_t channel, uint8_t *out, size_t capacity);
    std::optional<std::vector<uint8_t>> popFrame(uint32_t channel);

    // Drops every queued frame and forgets the channels (the card's reset); the card's own
    // settings (watched ids, writes through the card) are written into the region again.
    void clear();

    // An events list holds `id` (watch) or no longer does (unwatch): writes on the ids some
    // list holds go through the card. The card counts the holders itself, so each call
    // costs the same however many ids are held.
    void watch(uint32_t id);
    void unwatch(uint32_t id);
    // Every client write goes through the card (a card that forwards by tables).
    void sendAllThroughCard(bool all);

private:
    SharedChannels(int fd, void *base);
    bool pushLocked(uint32_t channel, const uint8_t *bytes, size_t length);
    ClientWrite post(uint32_t channel, const uint8_t *bytes, size_t length);
    void countWatcher(uint32_t id, bool holds);

    int fd_;
    ChannelRegion *region_;
    // Lists holding each watch filter bit, kept in this process: the filter in the region
    // is what clients read, and a client may overwrite it.
    std::vector<uint32_t> watchers_;
    bool allThroughCard_ = false;
};

} // namespace korvan::wire

#endif
