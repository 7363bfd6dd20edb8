// Where a card's answer lies in a received frame, in the layouts of korvutilFrame.h.
#ifndef XLD_ANSWER_H
#define XLD_ANSWER_H

#include <cstdint>

constexpr int XLD_ANSWER_SIZE = 32;

struct xld_found_answer {
    const uint8_t *body = nullptr; // null when the frame is no answer of that marker
    uint8_t equipment = 0;
    uint8_t card = 0;
    // The old flash procedure's result byte (body byte 7).
    uint8_t flashResult() const;
};

// A frame received over Ethernet, in layout A or B, with its 8 marker bytes all `marker`
// and a body of `bodySize` bytes inside the frame.
xld_found_answer xld_find_eth_answer(const uint8_t *frame, int length, uint8_t marker, int bodySize);

// A 128-byte answer read through the PCI card (layout A): a memory answer has its 8
// marker bytes 0xDD; an authentication answer 0xAD but its last marker byte 0xDD.
xld_found_answer xld_find_pci_answer(const uint8_t *frame, int length, bool authentication, int bodySize);

// Whether the identity numbers of an answer are the expected ones; a mismatch prints
// which number differs.
bool xld_identity_is(uint8_t gotEquipment, uint8_t gotCard, uint16_t equipment, uint16_t card);

// Whether an answer comes from the expected card (numbers of 0 are not checked); a
// mismatch prints which number differs.
bool xld_answer_identity_matches(const xld_found_answer &found, uint16_t equipment, uint16_t card);

#endif
