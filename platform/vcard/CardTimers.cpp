/*
 * Keeps periodic timers driven by times the caller passes in. follow swaps in a new set, fire
 * raises each due tick and moves its deadline on, and nextDueUs tells the caller when fire is next
 * needed.
 */
#include "vcard/CardTimers.h"

#include "korvan/korvan.h"

#include <algorithm>

namespace korvan::vcard {

void CardTimers::add(uint32_t number, uint64_t periodUs, uint64_t nowUs) {
    if (periodUs == 0)
        return;
    timers_.push_back(Timer{number, periodUs, nowUs + periodUs, 0});
}

void CardTimers::follow(const std::vector<TimerPeriod> &wanted, uint64_t nowUs) {
    std::vector<Timer> running;
    // The old list is moved aside so that each wanted timer can claim at most one old match, and
    // erasing the match gives duplicate wanted timers their own fresh entries.
    running.swap(timers_);
    for (const TimerPeriod &timer : wanted) {
        const auto same = std::find_if(running.begin(), running.end(), [&timer](const Timer &old) {
            return old.number == timer.number && old.periodUs == timer.periodUs;
        });
        if (same == running.end()) {
            add(timer.number, timer.periodUs, nowUs);
            continue;
        }
        timers_.push_back(*same);
        running.erase(same);
    }
}

void CardTimers::fire(Board &board, uint64_t nowUs) {
    for (Timer &timer : timers_) {
        // A 10 ms timer due at 10 ms that is fired at 35 ms raises ticks 1, 2 and 3 at 10, 20 and
        // 30 ms, and is next due at 40 ms.
        while (timer.dueUs <= nowUs) {
            ++timer.ticks;
            board.raise(KORVAN_TIMER_EVENT_BASE + timer.number, timer.ticks, timer.dueUs);
            timer.dueUs += timer.periodUs;
        }
    }
}

std::optional<uint64_t> CardTimers::nextDueUs() const {
    std::optional<uint64_t> next;
    for (const Timer &timer : timers_)
        if (!next || timer.dueUs < *next)
            next = timer.dueUs;
    return next;
}

} // namespace korvan::vcard
