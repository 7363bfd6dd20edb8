// A fault the card plays for the tests, named by KORVAN_VCARD_FAULT: how the loader copes
// with a card that loses or spoils an answer, loses a block, stops answering or dies in the
// middle of a load. Without the variable the card plays no fault.
#ifndef KORVAN_PLATFORM_FAULTPLAN_H
#define KORVAN_PLATFORM_FAULTPLAN_H

#include "vcard/Board.h"

#include <optional>
#include <string>
#include <vector>

namespace korvan::vcard {

extern const char *const kFaultVariable; // "KORVAN_VCARD_FAULT"

enum class FaultKind {
    None,
    DropAnswer,    // "drop-answer:N": the N-th answer never leaves the card
    CorruptAnswer, // "corrupt-answer:N": every bit of the N-th answer's body is flipped
    LoseFrame,     // "lose-frame:N": the N-th load frame is lost before the card takes it
    Stop,          // "stop:N": the card stops (SIGSTOP) as the N-th load frame comes
    Die            // "die:N": the card is killed (SIGKILL) as the N-th load frame comes
};

struct FaultPlan {
    FaultKind kind = FaultKind::None;
    unsigned long count = 0; // N, from 1
};

// "KIND:N"; none with `error` set for any other text.
std::optional<FaultPlan> parseFault(const std::string &text, std::string &error);

// The plan named by the environment: no fault when the variable is not set, none with
// `error` set when it names none.
std::optional<FaultPlan> faultFromEnvironment(std::string &error);

// Counts the load frames and answers of the card and plays the plan on the N-th.
class FaultPlayer {
public:
    void play(FaultPlan plan) { plan_ = plan; }
    // Before the card takes a load frame; false when the frame is lost. A card told to
    // stop or die does so here.
    bool takeLoadFrame();
    // The answers to the frame the card took, as they leave it.
    void onAnswers(std::vector<Frame> &answers);

private:
    FaultPlan plan_;
    unsigned long frames_ = 0;
    unsigned long answers_ = 0;
};

} // namespace korvan::vcard

#endif
