#include "wire/SharedChannels.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvan::wire {

namespace {

constexpr uint32_t kMagic = 0x4B564348; // "KVCH"
constexpr uint32_t kVersion = 2;
// Address space reserved for queued frames; pages are only taken when first used.
constexpr uint64_t kRegionSize = uint64_t{256} << 20;
// Frame blocks come in power-of-two sizes from 64 bytes up to one that holds the largest
// frame a client may write (64 KiB) with its block header.
constexpr uint32_t kSmallestBlockShift = 6;
constexpr uint32_t kBlockClasses = 12;
// Channel table: open addressing, never emptied; a quarter stays free to keep probes short.
constexpr uint32_t kSlots = 65536;
constexpr uint32_t kMaxChannels = kSlots / 4 * 3;
// Watched ids are kept as a filter indexed by the low bits of the id: a false hit only
// sends a write the slower way, through the card.
constexpr uint32_t kWatchBits = 65536;
constexpr uint32_t kNoBlock = 0;

struct Block {
    uint64_t next;
    uint32_t length;
    uint32_t sizeClass;
    uint32_t channel; // the channel a posted frame was written on (inbox only)
    uint32_t padding;
};

struct Slot {
    uint32_t channel;
    uint32_t used;
    uint32_t count;
    uint32_t padding;
    uint64_t head;
    uint64_t tail;
};

constexpr uint64_t alignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace

struct ChannelRegion {
    uint32_t magic;
    uint32_t version;
    uint64_t size;
    pthread_mutex_t mutex;
    uint64_t arenaStart;
    uint64_t bump;
    uint64_t freeBlocks[kBlockClasses];
    uint32_t channels;
    uint32_t allThroughCard;
    // Writes posted to a card that forwards every frame, oldest first, and whether the card
    // has gone to sleep on its sockets (the next poster wakes it).
    Slot inbox;
    uint32_t cardAsleep;
    uint32_t padding;
    uint64_t watched[kWatchBits / 64];
    Slot slots[kSlots];
};

namespace {

// Where the frames start and end, known to each process from the layout alone. Every
// process can write the region, so the bounds recorded in it are never trusted.
constexpr uint64_t kArenaStart = alignUp(sizeof(ChannelRegion), 64);
static_assert(kRegionSize % 64 == 0 && kArenaStart < kRegionSize, "the arena lies inside the region");

// How long a taker waits for the region's lock before giving the operation up: a process
// stopped while holding it must not stop the card.
constexpr time_t kLockPatienceSeconds = 2;

// The region's lock. A client that died holding it leaves the lock to the next taker; one
// that keeps it too long (stopped), or a lock spoiled by a client, is not waited for:
// held() is false and the operation does nothing.
class RegionLock {
public:
    explicit RegionLock(ChannelRegion *region) : mutex_(&region->mutex) {
        // Most takes find the lock free: no deadline to compute then.
        const int free = pthread_mutex_trylock(mutex_);
        if (free == 0 || free == EOWNERDEAD) {
            if (free == EOWNERDEAD)
                pthread_mutex_consistent(mutex_);
            held_ = true;
            return;
        }
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += kLockPatienceSeconds;
        const int taken = pthread_mutex_timedlock(mutex_, &deadline);
        if (taken == EOWNERDEAD)
            pthread_mutex_consistent(mutex_);
        held_ = taken == 0 || taken == EOWNERDEAD;
    }
    ~RegionLock() {
        if (held_)
            pthread_mutex_unlock(mutex_);
    }
    RegionLock(const RegionLock &) = delete;
    RegionLock &operator=(const RegionLock &) = delete;
    bool held() const { return held_; }

private:
    pthread_mutex_t *mutex_;
    bool held_ = false;
};

Block *blockAt(ChannelRegion *region, uint64_t offset) {
    return reinterpret_cast<Block *>(reinterpret_cast<uint8_t *>(region) + offset);
}

uint64_t blockSize(uint32_t sizeClass) { return uint64_t{1} << (kSmallestBlockShift + sizeClass); }

// The end of the blocks handed out so far, as far as it can be believed: never past the
// mapping, never before the arena.
uint64_t usedEnd(const ChannelRegion *region) {
    const uint64_t bump = region->bump;
    return bump < kArenaStart ? kArenaStart : (bump > kRegionSize ? kRegionSize : bump);
}

// Whether an offset found in the region names a whole block in the used arena. A client
// killed in the middle of an update may leave a link half written, and any client can
// write anything there; the lists such a link reaches are dropped rather than followed
// out of the region. Each field is read once, so that a change in between cannot slip by.
bool isSoundBlock(ChannelRegion *region, uint64_t offset) {
    const uint64_t end = usedEnd(region);
    if (offset < kArenaStart || offset >= end || offset % 64 != 0)
        return false;
    const Block *block = blockAt(region, offset);
    const uint32_t sizeClass = block->sizeClass;
    const uint32_t length = block->length;
    return sizeClass < kBlockClasses && blockSize(sizeClass) <= end - offset &&
           sizeof(Block) + length <= blockSize(sizeClass);
}

// The bytes of a sound block's frame, cut to its block whatever its length field says now.
struct FrameBytes {
    const uint8_t *bytes;
    size_t length;
};

FrameBytes frameOf(ChannelRegion *region, uint64_t offset) {
    Block *block = blockAt(region, offset);
    const uint32_t sizeClass = block->sizeClass;
    const uint64_t room = sizeClass < kBlockClasses ? blockSize(sizeClass) - sizeof(Block) : 0;
    const uint32_t length = block->length;
    return {reinterpret_cast<const uint8_t *>(block) + sizeof(Block), length < room ? length : room};
}

uint8_t *blockBytes(Block *block) { return reinterpret_cast<uint8_t *>(block) + sizeof(Block); }

std::optional<uint32_t> classFor(size_t length) {
    for (uint32_t c = 0; c < kBlockClasses; ++c)
        if (sizeof(Block) + length <= (size_t{1} << (kSmallestBlockShift + c)))
            return c;
    return std::nullopt;
}

uint64_t allocate(ChannelRegion *region, uint32_t sizeClass) {
    uint64_t &free = region->freeBlocks[sizeClass];
    const uint64_t reused = free;
    if (reused != kNoBlock && isSoundBlock(region, reused) &&
        blockAt(region, reused)->sizeClass == sizeClass) {
        free = blockAt(region, reused)->next;
        return reused;
    }
    free = kNoBlock;
    // A bump pointer outside the arena or off the block grain was not set by this code:
    // no block is handed out from it (until the card's next reset rebuilds the arena).
    const uint64_t bump = region->bump;
    const uint64_t size = blockSize(sizeClass);
    if (bump < kArenaStart || bump % 64 != 0 || bump > kRegionSize || size > kRegionSize - bump)
        return kNoBlock;
    region->bump = bump + size;
    return bump;
}

void release(ChannelRegion *region, uint64_t offset) {
    if (offset == kNoBlock)
        return;
    Block *block = blockAt(region, offset);
    const uint32_t sizeClass = block->sizeClass;
    if (sizeClass >= kBlockClasses)
        return; // overwritten since it was checked: dropped rather than filed out of bounds
    block->next = region->freeBlocks[sizeClass];
    region->freeBlocks[sizeClass] = offset;
}

uint32_t slotIndex(uint32_t channel) {
    return static_cast<uint32_t>((uint64_t{channel} * 2654435761u) % kSlots);
}

Slot *findSlot(ChannelRegion *region, uint32_t channel, bool create) {
    uint32_t at = slotIndex(channel);
    for (uint32_t probes = 0; probes < kSlots; ++probes, at = (at + 1) % kSlots) {
        Slot &slot = region->slots[at];
        if (slot.used && slot.channel == channel)
            return &slot;
        if (slot.used)
            continue;
        if (!create || region->channels >= kMaxChannels)
            return nullptr;
        slot.used = 1;
        slot.channel = channel;
        ++region->channels;
        return &slot;
    }
    return nullptr;
}

void emptyChannel(Slot &slot) {
    slot.count = 0;
    slot.head = slot.tail = kNoBlock;
}

// The channel's frames as far as they can be trusted: a channel whose ends are not sound
// blocks is emptied.
bool hasFrames(ChannelRegion *region, Slot &slot) {
    if (slot.count == 0)
        return false;
    if (isSoundBlock(region, slot.head) && isSoundBlock(region, slot.tail))
        return true;
    emptyChannel(slot);
    return false;
}

// Unlinks the oldest frame of a list; kNoBlock when there is none that can be trusted.
// Every link is read once into this process and checked before it is followed.
uint64_t takeOldest(ChannelRegion *region, Slot &slot) {
    const uint64_t offset = slot.head;
    const uint32_t count = slot.count;
    if (count == 0 || !isSoundBlock(region, offset)) {
        emptyChannel(slot);
        return kNoBlock;
    }
    const uint64_t next = blockAt(region, offset)->next;
    slot.head = next;
    if (next == kNoBlock)
        slot.tail = kNoBlock;
    slot.count = count - 1;
    return offset;
}

// Links a new block after the last frame of a list.
void linkNewest(ChannelRegion *region, Slot &slot, uint64_t offset) {
    const uint64_t tail = slot.tail;
    if (tail != kNoBlock && isSoundBlock(region, tail) && slot.count > 0) {
        blockAt(region, tail)->next = offset;
        ++slot.count;
    } else {
        slot.head = offset;
        slot.count = 1;
    }
    slot.tail = offset;
}

bool isWatched(const ChannelRegion *region, uint32_t channel) {
    const uint32_t bit = channel % kWatchBits;
    return (region->watched[bit / 64] >> (bit % 64)) & 1u;
}

bool initialiseLock(pthread_mutex_t *mutex) {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return false;
    const bool made = pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                      pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                      pthread_mutex_init(mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return made;
}

void *mapRegion(int fd) {
    void *base = ::mmap(nullptr, kRegionSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return base == MAP_FAILED ? nullptr : base;
}

} // namespace

SharedChannels::SharedChannels(int fd, void *base) : fd_(fd), region_(static_cast<ChannelRegion *>(base)) {}

SharedChannels::~SharedChannels() {
    ::munmap(region_, kRegionSize);
    ::close(fd_);
}

std::unique_ptr<SharedChannels> SharedChannels::create() {
    const int fd = ::memfd_create("korvan-channels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return nullptr;
    void *base = nullptr;
    // Sealed at its size: a client shrinking the region would make the card's own accesses
    // fault.
    if (::ftruncate(fd, static_cast<off_t>(kRegionSize)) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0 || !(base = mapRegion(fd))) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<SharedChannels> channels(new SharedChannels(fd, base));
    ChannelRegion *region = channels->region_;
    if (!initialiseLock(&region->mutex))
        return nullptr;
    region->size = kRegionSize;
    region->arenaStart = kArenaStart;
    region->bump = kArenaStart;
    region->version = kVersion;
    region->magic = kMagic;
    return channels;
}

std::unique_ptr<SharedChannels> SharedChannels::attach(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || static_cast<uint64_t>(status.st_size) != kRegionSize) {
        ::close(fd);
        return nullptr;
    }
    void *base = mapRegion(fd);
    if (!base) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<SharedChannels> channels(new SharedChannels(fd, base));
    const ChannelRegion *region = channels->region_;
    if (region->magic != kMagic || region->version != kVersion || region->size != kRegionSize)
        return nullptr;
    return channels;
}

namespace {

// Appends a copy of the frame to a list of frames, the oldest making room beyond `depth`;
// false when no block can be had.
bool appendFrame(ChannelRegion *region, Slot &slot, uint32_t channel, const uint8_t *bytes, size_t length,
                 uint32_t depth) {
    const auto sizeClass = classFor(length);
    if (!sizeClass)
        return false;
    if (!hasFrames(region, slot))
        emptyChannel(slot);
    if (slot.count >= depth)
        release(region, takeOldest(region, slot));
    const uint64_t offset = allocate(region, *sizeClass);
    if (offset == kNoBlock)
        return false;
    Block *block = blockAt(region, offset);
    block->next = kNoBlock;
    block->length = static_cast<uint32_t>(length);
    block->sizeClass = *sizeClass;
    block->channel = channel;
    if (length > 0)
        std::memcpy(blockBytes(block), bytes, length);
    linkNewest(region, slot, offset);
    return true;
}

// The inbox keeps every posted frame until the card takes it (or memory runs out).
constexpr uint32_t kInboxDepth = UINT32_MAX;

} // namespace

bool SharedChannels::pushLocked(uint32_t channel, const uint8_t *bytes, size_t length) {
    Slot *slot = classFor(length) ? findSlot(region_, channel, true) : nullptr;
    return slot && appendFrame(region_, *slot, channel, bytes, length, kChannelDepth);
}

bool SharedChannels::push(uint32_t channel, const uint8_t *bytes, size_t length) {
    RegionLock lock(region_);
    return lock.held() && pushLocked(channel, bytes, length);
}

SharedChannels::ClientWrite SharedChannels::pushUnlessWatched(uint32_t channel, const uint8_t *bytes,
                                                              size_t length) {
    RegionLock lock(region_);
    if (!lock.held())
        return ClientWrite::Lost;
    if (region_->allThroughCard)
        return post(channel, bytes, length);
    if (isWatched(region_, channel))
        return ClientWrite::ThroughCard;
    return pushLocked(channel, bytes, length) ? ClientWrite::Queued : ClientWrite::Lost;
}

// Called under the lock.
SharedChannels::ClientWrite SharedChannels::post(uint32_t channel, const uint8_t *bytes, size_t length) {
    if (!appendFrame(region_, region_->inbox, channel, bytes, length, kInboxDepth))
        return ClientWrite::Lost;
    if (!region_->cardAsleep)
        return ClientWrite::Posted;
    region_->cardAsleep = 0;
    return ClientWrite::PostedWakeCard;
}

std::optional<SharedChannels::PostedFrame> SharedChannels::takePosted() {
    RegionLock lock(region_);
    if (!lock.held())
        return std::nullopt;
    const uint64_t offset = takeOldest(region_, region_->inbox);
    if (offset == kNoBlock)
        return std::nullopt;
    const FrameBytes frame = frameOf(region_, offset);
    PostedFrame posted{blockAt(region_, offset)->channel,
                       std::vector<uint8_t>(frame.bytes, frame.bytes + frame.length)};
    release(region_, offset);
    return posted;
}

bool SharedChannels::sleepUnlessPosted() {
    RegionLock lock(region_);
    if (!lock.held() || hasFrames(region_, region_->inbox))
        return false;
    region_->cardAsleep = 1;
    return true;
}

std::optional<size_t> SharedChannels::pop(uint32_t channel, uint8_t *out, size_t capacity) {
    RegionLock lock(region_);
    Slot *slot = lock.held() ? findSlot(region_, channel, false) : nullptr;
    const uint64_t offset = slot ? takeOldest(region_, *slot) : kNoBlock;
    if (offset == kNoBlock)
        return std::nullopt;
    const FrameBytes frame = frameOf(region_, offset);
    const size_t copied = frame.length < capacity ? frame.length : capacity;
    if (copied > 0)
        std::memcpy(out, frame.bytes, copied);
    release(region_, offset);
    return copied;
}

std::optional<std::vector<uint8_t>> SharedChannels::popFrame(uint32_t channel) {
    RegionLock lock(region_);
    Slot *slot = lock.held() ? findSlot(region_, channel, false) : nullptr;
    const uint64_t offset = slot ? takeOldest(region_, *slot) : kNoBlock;
    if (offset == kNoBlock)
        return std::nullopt;
    const FrameBytes frame = frameOf(region_, offset);
    std::vector<uint8_t> bytes(frame.bytes, frame.bytes + frame.length);
    release(region_, offset);
    return bytes;
}

void SharedChannels::clear() {
    RegionLock lock(region_);
    if (!lock.held())
        return;
    std::memset(region_->slots, 0, sizeof region_->slots);
    emptyChannel(region_->inbox);
    region_->channels = 0;
    for (uint64_t &free : region_->freeBlocks)
        free = kNoBlock;
    region_->bump = kArenaStart;
    // The card's own settings, which a client may have overwritten, are written again.
    region_->allThroughCard = allThroughCard_ ? 1u : 0u;
    region_->cardAsleep = 0;
    std::memset(region_->watched, 0, sizeof region_->watched);
    for (uint32_t bit = 0; bit < watchers_.size(); ++bit)
        if (watchers_[bit] > 0)
            region_->watched[bit / 64] |= uint64_t{1} << (bit % 64);
}

void SharedChannels::countWatcher(uint32_t id, bool holds) {
    if (watchers_.empty())
        watchers_.assign(kWatchBits, 0);
    const uint32_t bit = id % kWatchBits;
    uint32_t &holders = watchers_[bit];
    if (holds)
        ++holders;
    else if (holders > 0)
        --holders;
    const uint64_t mask = uint64_t{1} << (bit % 64);
    RegionLock lock(region_);
    if (!lock.held())
        return; // the filter is only a shortcut: a write it misses goes through the card
    uint64_t &word = region_->watched[bit / 64];
    word = holders > 0 ? (word | mask) : (word & ~mask);
}

void SharedChannels::watch(uint32_t id) { countWatcher(id, true); }

void SharedChannels::unwatch(uint32_t id) { countWatcher(id, false); }

void SharedChannels::sendAllThroughCard(bool all) {
    allThroughCard_ = all;
    RegionLock lock(region_);
    if (lock.held())
        region_->allThroughCard = all ? 1u : 0u;
}

} // namespace korvan::wire
