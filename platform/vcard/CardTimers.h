// A PCI card's timers: timer T raises event 21 + T on the card every period, the tick number
// as the event's data. No clock of their own: callers pass the time.
#ifndef KORVAN_PLATFORM_CARDTIMERS_H
#define KORVAN_PLATFORM_CARDTIMERS_H

#include "vcard/Board.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvan::vcard {

// A timer to run: its number and its period (0: the timer does not run).
struct TimerPeriod {
    uint32_t number = 0;
    uint64_t periodUs = 0;
};

class CardTimers {
public:
    // Starts a timer at `nowUs`: its first tick comes one period later.
    void add(uint32_t number, uint64_t periodUs, uint64_t nowUs);
    // Runs exactly the `wanted` timers from now on: one already running with the same number
    // and period keeps its phase and tick count, any other starts at `nowUs`.
    void follow(const std::vector<TimerPeriod> &wanted, uint64_t nowUs);
    // Raises every event due by `nowUs` on the board; a late caller raises each missed tick.
    void fire(Board &board, uint64_t nowUs);
    std::optional<uint64_t> nextDueUs() const;

private:
    struct Timer {
        uint32_t number = 0;
        uint64_t periodUs = 0;
        uint64_t dueUs = 0;
        uint32_t ticks = 0;
    };
    std::vector<Timer> timers_;
};

} // namespace korvan::vcard

#endif
