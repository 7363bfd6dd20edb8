/*
 * Locates a card's answer body and identity bytes in a received frame, for the Ethernet layouts A
 * and B and the PCI layout A, and checks that identity against expected numbers. The finders
 * return a default xld_found_answer with a null body when the frame is too short or its markers
 * differ, so a caller must test body before calling flashResult or reading the identity.
 */
#include "xld_answer.h"

#include <korvutilFrame.h>

#include <cstdio>

namespace {

const char kWrongEquipment[] = "ERROR - equipment (%x) is not equal to the expected equipment (%x)\n";
const char kWrongCard[] = "ERROR - card (%x) is not equal to the expected card (%x)\n";

// A count of 0 yields true.
bool allBytes(const uint8_t *bytes, int count, uint8_t value) {
    for (int i = 0; i < count; ++i) {
        if (bytes[i] != value) {
            return false;
        }
    }
    return true;
}

// The identity numbers are read only from a frame long enough to hold them (the old
// flash procedure's answer may be shorter).
xld_found_answer layoutA(const uint8_t *frame, int length) {
    // The equipment byte is at 64 + 9 = 73 and the card byte at 64 + 17 = 81. An 80-byte frame
    // yields the equipment but a card of 0.
    const int equipmentAt = KVU_ANSWER_OFF_BODY + KVU_STATE_OFF_EQUIPMENT;
    const int cardAt = KVU_ANSWER_OFF_BODY + KVU_STATE_OFF_CARD;
    xld_found_answer answer;
    answer.body = frame + KVU_ANSWER_OFF_BODY;
    answer.equipment = length > equipmentAt ? frame[equipmentAt] : 0;
    answer.card = length > cardAt ? frame[cardAt] : 0;
    return answer;
}

} // namespace

// body must be non-null, that is, the answer must have been found.
uint8_t xld_found_answer::flashResult() const { return body[KVU_FLASH_WRITE_OFF_RESULT]; }

// Layout A is tried first. With bodySize 32, layout A needs at least 96 bytes and layout B at
// least 128, so a frame matching both takes A.
xld_found_answer xld_find_eth_answer(const uint8_t *frame, int length, uint8_t marker, int bodySize) {
    if (length >= KVU_ANSWER_OFF_BODY + bodySize && length >= KVU_ANSWER_A_MIN_SIZE &&
        allBytes(frame + KVU_ANSWER_OFF_MARKER, KVU_ANSWER_MARKER_SIZE, marker)) {
        return layoutA(frame, length);
    }
    if (length >= KVU_ANSWER_B_OFF_BODY + bodySize && length >= KVU_ANSWER_B_MIN_SIZE &&
        allBytes(frame + KVU_ANSWER_B_OFF_MARKER, KVU_ANSWER_MARKER_SIZE, marker)) {
        xld_found_answer answer;
        answer.body = frame + KVU_ANSWER_B_OFF_BODY;
        answer.equipment = frame[KVU_ANSWER_B_OFF_EQUIPMENT];
        answer.card = frame[KVU_ANSWER_B_OFF_CARD];
        return answer;
    }
    return xld_found_answer();
}

// Only the body's extent is checked. A 48-byte proof therefore needs a frame of at least 112
// bytes, and the card bytes are read only when the frame is long enough.
xld_found_answer xld_find_pci_answer(const uint8_t *frame, int length, bool authentication, int bodySize) {
    if (length < KVU_ANSWER_OFF_BODY + bodySize) {
        return xld_found_answer();
    }
    const uint8_t *marker = frame + KVU_ANSWER_OFF_MARKER;
    const int last = KVU_ANSWER_MARKER_SIZE - 1;
    bool marked = authentication
                      ? allBytes(marker, last, KVU_MARKER_AUTH) && marker[last] == KVU_MARKER_MEMORY
                      : allBytes(marker, KVU_ANSWER_MARKER_SIZE, KVU_MARKER_MEMORY);
    return marked ? layoutA(frame, length) : xld_found_answer();
}

bool xld_identity_is(uint8_t gotEquipment, uint8_t gotCard, uint16_t equipment, uint16_t card) {
    if (gotEquipment != equipment) {
        std::printf(kWrongEquipment, gotEquipment, equipment);
        return false;
    }
    if (gotCard != card) {
        std::printf(kWrongCard, gotCard, card);
        return false;
    }
    return true;
}

// An expected number of 0 short-circuits the check, so nothing is printed and any identity is
// accepted.
bool xld_answer_identity_matches(const xld_found_answer &found, uint16_t equipment, uint16_t card) {
    return equipment == 0 || card == 0 || xld_identity_is(found.equipment, found.card, equipment, card);
}
