/*
 * Gives the timer tests a readable log. The constructor registers one list for the event ids
 * KORVAN_TIMER_EVENT_BASE to base plus 5, and firedUntil runs CardTimers::fire before taking every
 * queued event.
 */
#include "TimerEvents_helpers.h"

#include "korvan/korvan.h"

namespace korvan::vcard::test {

namespace {
constexpr ClientId kWatcher = 77;
constexpr uint32_t kLastTimer = 5;
constexpr uint32_t kCapacity = 1000;
} // namespace

TimerWatch::TimerWatch(Board &board) : board_(board), list_(board.createList(kWatcher, kCapacity)) {
    for (uint32_t timer = 0; timer <= kLastTimer; ++timer)
        board_.addEvent(kWatcher, list_, KORVAN_TIMER_EVENT_BASE + timer);
}

std::string TimerWatch::firedUntil(CardTimers &timers, uint64_t nowUs) {
    timers.fire(board_, nowUs);
    std::string fired;
    Event event;
    // Events leave in the order the board queued them; the loop ends on the first outcome that is
    // not an event.
    while (board_.takeEvent(kWatcher, list_, event) == WaitOutcome::Event) {
        if (!fired.empty())
            fired += ' ';
        fired +=
            std::to_string(event.id) + '#' + std::to_string(event.data) + '@' + std::to_string(event.timeUs);
    }
    return fired;
}

} // namespace korvan::vcard::test
