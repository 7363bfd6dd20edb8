// One virtual korvan PCI card with the bench behind it: traffic channels, events, timers and
// the cards' load state, saved to the state file after every change.
#ifndef KORVAN_PLATFORM_VIRTUALCARD_H
#define KORVAN_PLATFORM_VIRTUALCARD_H

#include "vcard/Board.h"
#include "vcard/CardFront.h"
#include "vcard/CardLogic.h"
#include "vcard/CardTimers.h"
#include "vcard/CardState.h"
#include "vcard/FaultPlan.h"

#include <string>
#include <vector>

namespace korvan::vcard {

class VirtualCard : public CardFront {
public:
    VirtualCard(const AesKey &masterKey, std::string statePath, FlashProcedure flash = FlashProcedure::Nvm);

    // A driver write: load-protocol frames go to the card logic, whose answers are queued
    // on the answer channel; anything else is traffic queued on channel `korvanId`.
    void write(uint32_t korvanId, Frame frame, uint64_t nowUs) override;

    // A frame from the bench network; returns the answer frames to send back.
    std::vector<Frame> receiveNetworkFrame(const uint8_t *bytes, size_t length);

    // Clears the traffic channels (the driver's card reset).
    void resetBoard() override;

    Board &board() override { return board_; }
    CardTimers &timers() override { return timers_; }
    const BenchState &bench() const { return bench_; }

    // False when the state file could not be written.
    bool saveState() const;

    // A fault to play on the load frames and answers, for the tests.
    void playFault(FaultPlan plan) { faults_.play(plan); }

private:
    Board board_;
    CardTimers timers_;
    BenchState bench_;
    CardLogic logic_;
    std::string statePath_;
    FaultPlayer faults_;
};

} // namespace korvan::vcard

#endif
