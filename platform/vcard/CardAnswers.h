// The 128-byte answers the cards send back: memory-read answers and authentication answers,
// laid out for the PCI answer channel or as Ethernet frames.
#ifndef KORVAN_PLATFORM_CARDANSWERS_H
#define KORVAN_PLATFORM_CARDANSWERS_H

#include "vcard/CardState.h"
#include "vcard/LoadFrame.h"

#include <array>
#include <cstdint>
#include <vector>

namespace korvan::vcard {

enum class Path { Pci, Ethernet };

// Where an answer goes: the answering card and, over Ethernet, the requester.
struct AnswerAddress {
    Path path = Path::Pci;
    uint32_t korvanId = 0;
    uint32_t sequence = 0;
    MacAddress requester{};
};

using AnswerBody = std::array<uint8_t, 32>;
using Proof = std::array<uint8_t, 48>;

// State body: vector, equipment, counter, card number and flash state.
AnswerBody stateBody(const CardState &card);
AnswerBody versionBody(const CardState &card, uint32_t version);
// What an older-generation card answers to each frame on its flash channel: whether the
// frame was written (byte 7: 1 written, 0 refused), with the identity and the flash state
// that tells why a frame was refused.
AnswerBody flashWriteBody(const CardState &card, bool written);

std::vector<uint8_t> memoryAnswer(const AnswerAddress &address, const AnswerBody &body);
std::vector<uint8_t> authenticationAnswer(const AnswerAddress &address, const Proof &proof);

} // namespace korvan::vcard

#endif
