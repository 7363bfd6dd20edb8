/*
 * Checks Board, which keeps a first-in, first-out queue of frames per channel id and event lists
 * owned by clients. A list receives an event only for ids added to it, whether the event is raised
 * directly or by a frame queued on that channel. Only its owner may add to, read, flush or delete
 * a list.
 */
#include "vcard/Board.h"

#include <gtest/gtest.h>

namespace korvan::vcard {
namespace {

constexpr ClientId kClient = 1;
constexpr ClientId kOther = 2;

TEST(Board, ChannelsKeepFramesInOrderForAnyReader) {
    Board board;
    board.queueFrame(0x1001, {1}, 0);
    board.queueFrame(0x1001, {2}, 0);
    board.queueFrame(0x1002, {3}, 0);
    EXPECT_EQ(Frame({1}), board.takeFrame(0x1001));
    EXPECT_EQ(Frame({3}), board.takeFrame(0x1002));
    EXPECT_EQ(Frame({2}), board.takeFrame(0x1001));
    EXPECT_FALSE(board.takeFrame(0x1001));
}

TEST(Board, FullChannelDropsItsOldestFrame) {
    Board board;
    // kChannelDepth + 1 frames, each carrying its counter in two bytes, so the first frame {0, 0}
    // is pushed out and {1, 0} is the oldest left.
    for (size_t i = 0; i <= Board::kChannelDepth; ++i)
        board.queueFrame(7, {static_cast<uint8_t>(i % 256), static_cast<uint8_t>(i / 256)}, 0);
    EXPECT_EQ(Frame({1, 0}), board.takeFrame(7));
}

TEST(Board, EventsReachOnlyListsHoldingTheirId) {
    Board board;
    const uint32_t timerList = board.createList(kClient, 10);
    const uint32_t answerList = board.createList(kOther, 10);
    board.addEvent(kClient, timerList, 21);
    board.addEvent(kOther, answerList, 0x4FF);
    board.raise(21, 5, 100);
    // A frame queued on a channel that a list listens to raises its event, and the event data
    // carries the frame length, 128.
    board.queueFrame(0x4FF, Frame(128), 200);
    Event event;
    ASSERT_EQ(WaitOutcome::Event, board.takeEvent(kClient, timerList, event));
    EXPECT_EQ(21u, event.id);
    EXPECT_EQ(5u, event.data);
    EXPECT_EQ(100u, event.timeUs);
    EXPECT_EQ(WaitOutcome::Empty, board.takeEvent(kClient, timerList, event));
    ASSERT_EQ(WaitOutcome::Event, board.takeEvent(kOther, answerList, event));
    EXPECT_EQ(0x4FFu, event.id);
    EXPECT_EQ(128u, event.data);
}

TEST(Board, ListsBelongToTheirOwner) {
    Board board;
    const uint32_t list = board.createList(kClient, 10);
    Event event;
    EXPECT_FALSE(board.addEvent(kOther, list, 21));
    EXPECT_EQ(WaitOutcome::NoList, board.takeEvent(kOther, list, event));
    EXPECT_FALSE(board.queuedEvents(kOther, list));
    EXPECT_FALSE(board.deleteList(kOther, list));
    board.deleteListsOf(kClient);
    EXPECT_EQ(WaitOutcome::NoList, board.takeEvent(kClient, list, event));
}

TEST(Board, OverflowIsReportedOnceThenFlushClearsTheQueue) {
    Board board;
    // The list holds three events. A fourth raise makes the next take report Overflow once, and
    // the take after it returns an event again; flushEvent then removes the queued events of id
    // 21.
    const uint32_t list = board.createList(kClient, 3);
    board.addEvent(kClient, list, 21);
    for (int i = 0; i < 3; ++i)
        board.raise(21, static_cast<uint32_t>(i), 0);
    EXPECT_EQ(3u, board.queuedEvents(kClient, list));
    board.raise(21, 3, 0);
    Event event;
    EXPECT_EQ(WaitOutcome::Overflow, board.takeEvent(kClient, list, event));
    EXPECT_EQ(WaitOutcome::Event, board.takeEvent(kClient, list, event));
    board.raise(21, 4, 0);
    board.raise(21, 5, 0);
    EXPECT_TRUE(board.flushEvent(kClient, list, 21));
    EXPECT_EQ(0u, board.queuedEvents(kClient, list));
    EXPECT_EQ(WaitOutcome::Empty, board.takeEvent(kClient, list, event));
}

} // namespace
} // namespace korvan::vcard
