// The cards of the bench as the load protocol sees them: one load frame and the bench state
// in, the new state and the answer frames out. No I/O, so both front ends (the Unix socket
// and the Ethernet interface) share it and tests drive it directly.
#ifndef KORVAN_PLATFORM_CARDLOGIC_H
#define KORVAN_PLATFORM_CARDLOGIC_H

#include "vcard/CardAnswers.h"
#include "vcard/CardState.h"
#include "vcard/GcmCipher.h"
#include "vcard/LoadFrame.h"

#include <cstdint>
#include <vector>

namespace korvan::vcard {

// Hardware version the cards report.
constexpr uint32_t kHardwareVersion = 0x4B560351;

struct CardOutput {
    bool stateChanged = false;
    std::vector<std::vector<uint8_t>> answers;
};

// A frame for an even id above 0x500 is for the flash channel of the card below it.
struct ChannelTarget {
    uint32_t cardId = 0;
    bool isFlash = false;
};
ChannelTarget channelTarget(uint32_t korvanId);

// How the cards tell the loader that a flash frame was written: NVM cards are polled for
// their flash state; cards of the older generation answer every frame on their flash
// channel with a flash-write answer.
enum class FlashProcedure { Nvm, OldNios };

class CardLogic {
public:
    explicit CardLogic(const AesKey &masterKey, FlashProcedure flash = FlashProcedure::Nvm)
        : masterKey_(masterKey), flash_(flash) {}

    // `address.sequence` and `address.requester` are echoed in the answers; the answering
    // card's id is taken from `korvanId`.
    CardOutput handle(BenchState &bench, uint32_t korvanId, const LoadFrame &frame,
                      AnswerAddress address) const;

private:
    bool acceptConfigBlock(CardState &card, const LoadFrame &frame) const;
    bool acceptFlashBlock(CardState &card, const LoadFrame &frame) const;
    bool acceptReset(CardState &card, uint32_t cardId, const LoadFrame &frame) const;
    bool acceptFormatBlock(CardState &card, const LoadFrame &frame) const;
    bool openFlashSession(CardState &card, const LoadFrame &frame) const;
    bool authenticate(CardState &card, const LoadFrame &frame, Proof &proof) const;
    void answerMemoryRead(const CardState &card, const LoadFrame &frame, const AnswerAddress &address,
                          CardOutput &output) const;
    void answerAuthentication(CardState &card, const LoadFrame &frame, const AnswerAddress &address,
                              CardOutput &output) const;
    void reportFlashWrite(const CardState &card, bool onFlashChannel, bool written,
                          const AnswerAddress &address, CardOutput &output) const;
    bool openPayload(const CardState &card, const LoadFrame &frame, std::vector<uint8_t> &plain) const;

    AesKey masterKey_;
    FlashProcedure flash_;
};

} // namespace korvan::vcard

#endif
