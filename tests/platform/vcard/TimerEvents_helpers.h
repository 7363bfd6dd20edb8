// What the timers of a card raised on its board, for the timer tests.
#ifndef KORVAN_TESTS_TIMEREVENTS_HELPERS_H
#define KORVAN_TESTS_TIMEREVENTS_HELPERS_H

#include "vcard/Board.h"
#include "vcard/CardTimers.h"

#include <string>

namespace korvan::vcard::test {

// A client of the board waiting for every timer event (timers 0 to 5).
class TimerWatch {
public:
    explicit TimerWatch(Board &board);
    // Fires the timers up to `nowUs` and takes what they raised: "id#tick@timeUs" per event,
    // in the order raised, separated by spaces.
    std::string firedUntil(CardTimers &timers, uint64_t nowUs);

private:
    Board &board_;
    uint32_t list_ = 0;
};

} // namespace korvan::vcard::test

#endif
