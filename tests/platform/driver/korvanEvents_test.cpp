/*
 * Exercises the driver's event calls against a virtual card started with chosen timers. The
 * DriverEvents fixture starts the card and opens one handle. listOf builds an events list of a
 * given capacity that watches one event id. Tests then wait on, count, flush and delete events
 * through that handle, covering timer periods, channel writes, timeouts, overflow, signal
 * interruption and which handle owns a list.
 */
#include "VcardProcess_helpers.h"

#include "korvan/korvan.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace korvan::test {
namespace {

// Event ids the tests expect for timers 0 and 1.
constexpr korvanU32 kTimer0 = 21;
constexpr korvanU32 kTimer1 = 22;

class DriverEvents : public testing::Test {
protected:
    // Must run first in each test: it sets card and fd, and TearDown closes fd only when open
    // succeeded.
    void start(const std::vector<std::string> &arguments) {
        card = std::make_unique<VcardProcess>(arguments);
        ASSERT_TRUE(card->ready());
        korvanU32 err = 0;
        ASSERT_EQ(0, korvanOpen("/dev/korvan0", 0, &fd, &err));
    }

    korvanEventsList listOf(korvanU32 capacity, korvanU32 eventId) {
        korvanEventsList list = nullptr;
        korvanU32 err = 0;
        EXPECT_EQ(0, korvanCreateEventsList(fd, capacity, &list, &err));
        EXPECT_EQ(0, korvanAddEventInList(fd, list, eventId, 1, &err));
        return list;
    }

    void TearDown() override {
        korvanU32 err = 0;
        if (fd >= 0)
            korvanClose(fd, &err);
    }

    CardFolder folder;
    std::unique_ptr<VcardProcess> card;
    korvanFd fd = -1;
};

TEST_F(DriverEvents, TimerEventsComeAtTheConfiguredPeriod) {
    // Timer 1 ticks four times as often but is left out of the list, so every wait must return
    // timer 0.
    start({"--timer", "0:20000", "--timer", "1:5000"});
    korvanEventsList list = listOf(10, kTimer0);
    korvanU32 err = 0;
    uint64_t previous = 0;
    korvanU32 previousTick = 0;
    for (int i = 0; i < 4; ++i) {
        korvanU32 id = 0;
        korvanU32 tick = 0;
        uint64_t produced = 0;
        ASSERT_EQ(0, korvanWaitEvents(fd, list, 1000, &id, &tick, &produced, &err)) << std::hex << err;
        EXPECT_EQ(kTimer0, id) << "timer 1 is not in the list";
        if (i > 0) {
            // produced rises by the period, 20000, for each tick passed; going from tick 3 to tick
            // 5 must add 40000.
            EXPECT_EQ(20000u * (tick - previousTick), produced - previous);
        }
        previous = produced;
        previousTick = tick;
    }
    EXPECT_EQ(0, korvanDeleteEventsList(fd, list, &err));
}

TEST_F(DriverEvents, WaitTimesOutWhenNothingComes) {
    start({});
    korvanEventsList list = listOf(10, kTimer1);
    korvanU32 err = 0;
    korvanU32 id = 0;
    EXPECT_EQ(-1, korvanWaitEvents(fd, list, 50, &id, nullptr, nullptr, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_WAIT_TIMEOUT), err);
    // A timeout of 0 returns at once with the same timeout error instead of blocking.
    EXPECT_EQ(-1, korvanWaitEvents(fd, list, 0, &id, nullptr, nullptr, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_WAIT_TIMEOUT), err);
}

TEST_F(DriverEvents, EventsBeyondCapacityOverflowUntilFlushed) {
    // Ticks every 20 ms: ten of them overflow a list of three, while the single tick
    // awaited after the flush cannot.
    start({"--timer", "0:20000"});
    korvanEventsList list = listOf(3, kTimer0);
    usleep(200000);
    korvanU32 err = 0;
    korvanU32 queued = 0;
    // About ten ticks fall within the 200 ms sleep, yet the count stops at the capacity of 3.
    EXPECT_EQ(0, korvanGetQueuedEventsNumber(fd, list, &queued, &err));
    EXPECT_EQ(3u, queued);
    // Once the list has overflowed, the wait reports an error rather than an event until the flush
    // below.
    EXPECT_EQ(-1, korvanWaitEvents(fd, list, 1000, nullptr, nullptr, nullptr, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_EVENT_OVERFLOW), err);
    EXPECT_EQ(0, korvanFlushEvent(fd, list, kTimer0, &err));
    korvanU32 id = 0;
    EXPECT_EQ(0, korvanWaitEvents(fd, list, 1000, &id, nullptr, nullptr, &err));
    EXPECT_EQ(kTimer0, id);
}

TEST_F(DriverEvents, FramesOnAChannelRaiseItsEvent) {
    start({});
    korvanEventsList list = listOf(10, 0x1001);
    korvanFd writer = -1;
    korvanU32 err = 0;
    ASSERT_EQ(0, korvanOpen("/dev/korvan0", 0, &writer, &err));
    // The write comes 50 ms late, so the wait below is already blocked when it arrives.
    std::thread late([writer] {
        usleep(50000);
        korvanU32 writeErr = 0;
        korvanWrite(writer, 0x1001, 8, "abcdefgh", 8, 0, &writeErr);
    });
    korvanU32 id = 0;
    korvanU32 length = 0;
    // For a channel event, the out parameter that holds the tick for timers receives the frame
    // length instead, 8 here.
    EXPECT_EQ(0, korvanWaitEvents(fd, list, KORVAN_WAIT_FOREVER, &id, &length, nullptr, &err));
    late.join();
    EXPECT_EQ(0x1001u, id);
    EXPECT_EQ(8u, length);
    korvanClose(writer, &err);
}

void ignoreSignal(int) {}

TEST_F(DriverEvents, SignalInterruptsAWaitAndTheHandleStaysUsable) {
    start({});
    korvanEventsList list = listOf(10, kTimer0);
    // sa_flags stays zero, so the handler is installed without SA_RESTART.
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = ignoreSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &previous);
    // pthread_kill aims the signal at this thread, the one blocked in the wait, rather than at any
    // thread of the process.
    const pthread_t waiter = pthread_self();
    std::thread interrupter([waiter] {
        usleep(100000);
        pthread_kill(waiter, SIGUSR1);
    });
    korvanU32 err = 0;
    EXPECT_EQ(-1, korvanWaitEvents(fd, list, KORVAN_WAIT_FOREVER, nullptr, nullptr, nullptr, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_WAIT_INTERRUPTED), err);
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);
    // Starting at 99 shows the count is really written. With no timer configured the queue is
    // empty, and a short wait then times out, so the handle still works after the interruption.
    korvanU32 queued = 99;
    EXPECT_EQ(0, korvanGetQueuedEventsNumber(fd, list, &queued, &err));
    EXPECT_EQ(0u, queued);
    EXPECT_EQ(-1, korvanWaitEvents(fd, list, 10, nullptr, nullptr, nullptr, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_WAIT_TIMEOUT), err);
}

TEST_F(DriverEvents, ListsOfAnotherHandleAreOutOfReach) {
    start({});
    korvanEventsList list = listOf(10, kTimer0);
    korvanFd other = -1;
    korvanU32 err = 0;
    ASSERT_EQ(0, korvanOpen("/dev/korvan0", 0, &other, &err));
    korvanU32 queued = 0;
    // A list belongs to the handle that made it; asking through a second handle yields
    // KORVAN_ERR_BAD_HANDLE.
    EXPECT_EQ(-1, korvanGetQueuedEventsNumber(other, list, &queued, &err));
    EXPECT_EQ(static_cast<korvanU32>(KORVAN_ERR_BAD_HANDLE), err);
    korvanClose(other, &err);
}

} // namespace
} // namespace korvan::test
