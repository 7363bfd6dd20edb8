/*
 * Tests a shared-memory region of numbered frame channels that a card process and its clients both
 * map. create() makes a region and fd() exposes its descriptor; attach() maps a received
 * descriptor, and the client sees the same frames. push and pop move whole frames per channel in
 * order. pushUnlessWatched sends each client write to a channel queue, to the card directly, or to
 * the card's inbox, which takePosted and sleepUnlessPosted drain. The last tests write over the
 * mapping through fd() and check that later calls stay inside it and that clear() gives back a
 * working region.
 */
#include "wire/SharedChannels.h"
#include "wire/WireProtocol.h"

#include "../support/SpoiledRegion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvan::wire {
namespace {

using Bytes = std::vector<uint8_t>;

// An empty vector still passes through with size 0, and push queues it as an empty frame, as the
// first test shows.
bool pushBytes(SharedChannels &channels, uint32_t channel, const Bytes &bytes) {
    return channels.push(channel, bytes.data(), bytes.size());
}

// The region as a client sees it: its descriptor sent over a socket, then mapped again.
std::unique_ptr<SharedChannels> clientView(const SharedChannels &card) {
    // The descriptor crosses a local socket pair, as it would between processes. Both ends are
    // closed on every path; only the received descriptor is kept and handed to attach.
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return nullptr;
    const bool sent = sendChannelRegion(pair[0], card.fd());
    // -1 when sending failed, so no receive is attempted on a socket that will never get a
    // descriptor.
    const int received = sent ? receiveChannelRegion(pair[1]) : -1;
    ::close(pair[0]);
    ::close(pair[1]);
    // nullptr on any failed step, which is why every caller asserts on the result.
    return received < 0 ? nullptr : SharedChannels::attach(received);
}

TEST(SharedChannels, FramesKeepTheirOrderPerChannelAndAreCutToTheReader) {
    auto channels = SharedChannels::create();
    ASSERT_TRUE(channels);
    ASSERT_TRUE(pushBytes(*channels, 0x1001, {1, 2, 3}));
    ASSERT_TRUE(pushBytes(*channels, 0x1002, {9}));
    ASSERT_TRUE(pushBytes(*channels, 0x1001, Bytes(1500, 7)));
    ASSERT_TRUE(pushBytes(*channels, 0x1001, {}));
    uint8_t out[2] = {0, 0};
    // The 2-byte buffer takes the whole 3-byte frame off channel 0x1001 but copies and reports
    // only 2 bytes. Byte 3 is lost, as the next pop of 0x1001 yields the 1500-byte frame.
    EXPECT_EQ(std::optional<size_t>(2), channels->pop(0x1001, out, sizeof out));
    EXPECT_EQ(1, out[0]);
    EXPECT_EQ(2, out[1]);
    // Frames on 0x1002 are independent of those on 0x1001, though they were pushed in between.
    EXPECT_EQ(Bytes({9}), channels->popFrame(0x1002));
    EXPECT_EQ(Bytes(1500, 7), channels->popFrame(0x1001));
    // An empty frame comes back as an empty vector, which differs from the empty optional of a
    // drained channel below.
    EXPECT_EQ(Bytes(), channels->popFrame(0x1001));
    EXPECT_FALSE(channels->pop(0x1001, out, sizeof out));
    // A channel never written to reads as empty, not as an error.
    EXPECT_FALSE(channels->pop(0x4242, out, sizeof out));
}

TEST(SharedChannels, LargestFramesFitAndLargerOnesAreLost) {
    auto channels = SharedChannels::create();
    ASSERT_TRUE(channels);
    // kMaxData bytes is the largest frame accepted in one push.
    EXPECT_TRUE(pushBytes(*channels, 5, Bytes(kMaxData, 0xAB)));
    // An oversized frame is refused whole, not split, and leaves nothing behind, so only the first
    // frame is read back.
    EXPECT_FALSE(pushBytes(*channels, 5, Bytes(2 * kMaxData + 1, 0xAB)));
    EXPECT_EQ(Bytes(kMaxData, 0xAB), channels->popFrame(5));
    EXPECT_FALSE(channels->popFrame(5));
}

TEST(SharedChannels, FullChannelDropsItsOldestFrameAndClearEmptiesAll) {
    auto channels = SharedChannels::create();
    ASSERT_TRUE(channels);
    // kChannelDepth + 1 pushes all succeed. Each frame holds i as low byte then high byte, so
    // frames past 255 stay distinct, and the lost oldest frame {0,0} makes the first pop return
    // {1,0}.
    for (uint32_t i = 0; i <= SharedChannels::kChannelDepth; ++i)
        ASSERT_TRUE(pushBytes(*channels, 7, {static_cast<uint8_t>(i % 256), static_cast<uint8_t>(i / 256)}));
    // A second channel with content shows that clear empties every channel, not just the full one.
    ASSERT_TRUE(pushBytes(*channels, 8, {8}));
    EXPECT_EQ(Bytes({1, 0}), channels->popFrame(7));
    channels->clear();
    EXPECT_FALSE(channels->popFrame(7));
    EXPECT_FALSE(channels->popFrame(8));
    // After clear the region takes and returns frames again.
    ASSERT_TRUE(pushBytes(*channels, 7, {3}));
    EXPECT_EQ(Bytes({3}), channels->popFrame(7));
}

TEST(SharedChannels, WatchedChannelsAndForwardingCardsTakeWritesThemselves) {
    auto channels = SharedChannels::create();
    ASSERT_TRUE(channels);
    const Bytes frame{1};
    using Write = SharedChannels::ClientWrite;
    // Two lists hold 0x4FF: it stays watched until both let it go.
    for (uint32_t id : {0x4FFu, 21u, 0x4FFu})
        channels->watch(id);
    // A watched channel answers ThroughCard: the write goes to the card instead of a queue.
    EXPECT_EQ(Write::ThroughCard, channels->pushUnlessWatched(0x4FF, frame.data(), frame.size()));
    // Channels that are not watched still queue.
    EXPECT_EQ(Write::Queued, channels->pushUnlessWatched(0x1001, frame.data(), frame.size()));
    channels->unwatch(0x4FF);
    EXPECT_EQ(Write::ThroughCard, channels->pushUnlessWatched(0x4FF, frame.data(), frame.size()));
    // The second unwatch brings the count for 0x4FF to zero, so its writes queue again.
    channels->unwatch(0x4FF);
    EXPECT_EQ(Write::Queued, channels->pushUnlessWatched(0x4FF, frame.data(), frame.size()));
    // With every frame sent through the card, even an unwatched channel's write is Posted to the
    // inbox and never reaches the channel queue.
    channels->sendAllThroughCard(true);
    EXPECT_EQ(Write::Posted, channels->pushUnlessWatched(0x1002, frame.data(), frame.size()));
    EXPECT_FALSE(channels->popFrame(0x1002));
}

// A card that forwards every frame takes its clients' writes from its inbox, in the order
// they were posted; a poster wakes it only when it went to sleep, once per burst.
TEST(SharedChannels, PostedWritesWakeASleepingCardOncePerBurst) {
    auto channels = SharedChannels::create();
    ASSERT_TRUE(channels);
    using Write = SharedChannels::ClientWrite;
    channels->sendAllThroughCard(true);
    const Bytes first{1, 2}, second{3}, third{4, 5, 6};
    EXPECT_EQ(Write::Posted, channels->pushUnlessWatched(7, first.data(), first.size()));
    // sleepUnlessPosted refuses to sleep while the inbox holds a frame, so a post made before it
    // cannot be missed.
    EXPECT_FALSE(channels->sleepUnlessPosted()) << "a frame is waiting: the card must not sleep";
    ASSERT_TRUE(channels->takePosted());
    // The inbox is now empty, so the card counts as asleep from here.
    EXPECT_TRUE(channels->sleepUnlessPosted());
    // The first post after the card slept returns PostedWakeCard, telling this poster to wake it.
    EXPECT_EQ(Write::PostedWakeCard, channels->pushUnlessWatched(8, second.data(), second.size()));
    // The next post in the same burst needs no wake, since the card was already woken.
    EXPECT_EQ(Write::Posted, channels->pushUnlessWatched(9, third.data(), third.size()));
    // The inbox is first in, first out: channel 8's frame comes before channel 9's.
    const auto taken = channels->takePosted();
    ASSERT_TRUE(taken);
    EXPECT_EQ(8u, taken->channel);
    EXPECT_EQ(second, taken->bytes);
    const auto next = channels->takePosted();
    ASSERT_TRUE(next);
    EXPECT_EQ(9u, next->channel);
    EXPECT_EQ(third, next->bytes);
    EXPECT_FALSE(channels->takePosted());
    EXPECT_FALSE(channels->popFrame(8)) << "posted frames are the card's, not a channel's";
}

// The card pushes before the fork; the child pops through its client mapping and writes back, and
// the parent checks both effects in the shared region.
TEST(SharedChannels, ClientsOfTheRegionShareItsFramesAcrossProcesses) {
    auto card = SharedChannels::create();
    ASSERT_TRUE(card);
    auto client = clientView(*card);
    ASSERT_TRUE(client);
    ASSERT_TRUE(pushBytes(*card, 0x1001, {1}));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool taken = client->popFrame(0x1001) == Bytes({1});
        const bool written = pushBytes(*client, 0x1002, {2});
        ::_exit(taken && written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child's pop removed the frame for the card too, so the mapping is shared rather than
    // copied at fork.
    EXPECT_FALSE(card->popFrame(0x1001));
    EXPECT_EQ(Bytes({2}), card->popFrame(0x1002));
}

// A client killed in the middle of an update can leave any bytes behind: the channels it
// reaches are emptied, never followed out of the region.
TEST(SharedChannels, ScribbledChannelsAreEmptiedNotFollowed) {
    auto channels = SharedChannels::create();
    ASSERT_TRUE(channels);
    for (uint32_t channel = 0; channel < 64; ++channel)
        ASSERT_TRUE(pushBytes(*channels, channel, Bytes(100, 1)));
    // Bytes past this header are overwritten with fixed patterns.
    constexpr size_t kKeptHeader = 4096; // the lock and the region's identity
    // 4 << 20 is 4 MiB of channel table and frames to overwrite.
    constexpr size_t kScribbled = size_t{4} << 20;
    void *view =
        ::mmap(nullptr, kKeptHeader + kScribbled, PROT_READ | PROT_WRITE, MAP_SHARED, channels->fd(), 0);
    ASSERT_NE(MAP_FAILED, view);
    // Each fill pattern runs the pops and then a push over the spoiled memory, so both reading and
    // writing paths meet it.
    for (int fill : {0xFF, 0x40}) {
        std::memset(static_cast<uint8_t *>(view) + kKeptHeader, fill, kScribbled);
        uint8_t out[256];
        for (uint32_t channel = 0; channel < 64; ++channel) {
            const auto got = channels->pop(channel, out, sizeof out);
            // A pop may find nothing; when it does return a length, that length never exceeds the
            // buffer.
            EXPECT_LE(got.value_or(0), sizeof out);
        }
        // The result is ignored: a push into a spoiled channel may succeed or fail, as long as it
        // stays in the mapping.
        pushBytes(*channels, 7, {7});
    }
    ::munmap(view, kKeptHeader + kScribbled);
    // clear rebuilds the channels, after which pushes and pops work normally.
    channels->clear();
    ASSERT_TRUE(pushBytes(*channels, 9, {9}));
    EXPECT_EQ(Bytes({9}), channels->popFrame(9));
}

// The region's own bookkeeping is client memory too: whatever offsets a client writes into
// it (allocation end, free lists, channel ends), the card's calls stay inside the mapping.
TEST(SharedChannels, OffsetsWrittenByAClientAreCheckedAgainstTheMapping) {
    // 256 << 20 is the full 256 MiB mapping that every offset must stay inside, though only the
    // first 3 MiB are mapped here.
    constexpr uint64_t kRegionBytes = uint64_t{256} << 20;
    constexpr size_t kBookkeeping = size_t{3} << 20; // header, channel table, first frames
    // Each hostile value gets a fresh card carrying queued frames, freed blocks and one posted
    // frame, so every kind of bookkeeping holds state before it is spoiled.
    for (const uint64_t hostile : test::hostileOffsets()) {
        auto card = SharedChannels::create();
        ASSERT_TRUE(card);
        for (uint32_t channel = 0; channel < 64; ++channel)
            ASSERT_TRUE(pushBytes(*card, channel, Bytes(100 + channel, 1)));
        // Popping the even channels frees 32 blocks.
        for (uint32_t channel = 0; channel < 64; channel += 2)
            card->popFrame(channel); // some blocks on the free lists
        // Posting only while sendAllThroughCard is on puts exactly one frame in the inbox;
        // switching it off again lets the loop below queue normally.
        card->sendAllThroughCard(true);
        pushBytes(*card, 1, {1}); // a posted frame in the inbox
        card->sendAllThroughCard(false);
        void *view = ::mmap(nullptr, kBookkeeping, PROT_READ | PROT_WRITE, MAP_SHARED, card->fd(), 0);
        ASSERT_NE(MAP_FAILED, view);
        EXPECT_GT(test::spoilOffsets(view, kBookkeeping, kRegionBytes, hostile), 64u);
        ::munmap(view, kBookkeeping);

        uint8_t out[256];
        // 70 channels reaches 6 beyond those filled, so untouched table entries are exercised too.
        for (uint32_t channel = 0; channel < 70; ++channel) {
            pushBytes(*card, channel, Bytes(64, 2));
            EXPECT_LE(card->pop(channel, out, sizeof out).value_or(0), sizeof out);
            card->popFrame(channel);
        }
        // The inbox, sleep, watch and clear paths are each run once over the spoiled offsets.
        card->takePosted();
        card->sleepUnlessPosted();
        card->watch(0x4FF);
        card->clear();
        // The hostile value is printed on failure so the case can be found.
        ASSERT_TRUE(pushBytes(*card, 9, {9})) << hostile;
        EXPECT_EQ(Bytes({9}), card->popFrame(9)) << hostile;
    }
}

TEST(SharedChannels, OnlyAChannelRegionIsAttached) {
    int pipeFds[2];
    ASSERT_EQ(0, ::pipe(pipeFds));
    ::close(pipeFds[1]);
    // A pipe descriptor is not a channel region, so attach returns null.
    EXPECT_FALSE(SharedChannels::attach(pipeFds[0]));
    int pair[2];
    ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
    // A 4-byte word 1 is written instead of what sendChannelRegion sends, and receiveChannelRegion
    // must refuse it with -1.
    const uint32_t notHello = 1;
    ASSERT_EQ(static_cast<ssize_t>(sizeof notHello), ::write(pair[0], &notHello, sizeof notHello));
    EXPECT_EQ(-1, receiveChannelRegion(pair[1]));
    ::close(pair[0]);
    ::close(pair[1]);
}

} // namespace
} // namespace korvan::wire
