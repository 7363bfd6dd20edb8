// What the socket front end needs of one PCI card it serves: the card's channels and events,
// its timers, the driver's writes and the driver's reset. One card alone, or one host card of
// a bench.
#ifndef KORVAN_PLATFORM_CARDFRONT_H
#define KORVAN_PLATFORM_CARDFRONT_H

#include "vcard/Board.h"
#include "vcard/CardTimers.h"

#include <cstdint>

namespace korvan::vcard {

class CardFront {
public:
    virtual ~CardFront() = default;
    virtual Board &board() = 0;
    // The timers that raise their events on this card's board.
    virtual CardTimers &timers() = 0;
    // A driver write on channel `korvanId`.
    virtual void write(uint32_t korvanId, Frame frame, uint64_t nowUs) = 0;
    // Clears the traffic channels (the driver's card reset).
    virtual void resetBoard() = 0;
};

} // namespace korvan::vcard

#endif
