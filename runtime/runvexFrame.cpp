/*
 * Validates an AFDX frame just read into the ring slot p_write of a table entry. check_IP_SIZE
 * confirms that the IPv4 total length fits both the slot and payloadSize. check_SN reads the
 * sequence byte that follows the IP packet and compares it with SN_old, which the entry keeps
 * between frames. Both record a failure in hardError and return -1. check_SN reads at an offset
 * given by the IP length, so it depends on check_IP_SIZE having accepted the same frame first.
 */
#include "runvexFrame.h"

#include <algorithm>
#include <cstdio>

namespace {

const char *const kSequenceError = "Message <%s> - sequence number (SN) error, old SN : %d, current SN:%d\n";

// After 255, or after a sender's restart (sequence number 0), comes 1.
const uint8_t kSequenceRestart = 0xFF;

// Bytes of an IPv4 header needed to read its total length.
const size_t kIpLengthEnd = 4;

// The total length is the big-endian 16-bit field at bytes 2 and 3 of the IPv4 header; bytes 0x01
// 0x2C give 300.
uint32_t ipTotalLength(const uint8_t *ipHeader) {
    return static_cast<uint32_t>(ipHeader[2]) * 256u + ipHeader[3];
}

// Slot p_write starts p_write * writtenSize bytes into the buffer; slot 2 of 128-byte slots starts
// at byte 256.
const uint8_t *lastReadFrame(const inOutTableStrct &entry) {
    return static_cast<const uint8_t *>(entry.pBufferAddr) +
           static_cast<size_t>(entry.p_write) * entry.writtenSize;
}

// A 0 is always accepted. A 1 is accepted only when SN_old is 0xFF, which is what both 255 and 0
// are stored as. Any other value must be SN_old plus one, so 254 must follow 253.
bool sequenceAccepted(const inOutTableStrct &entry, uint8_t sn) {
    if (sn == 0)
        return true;
    if (sn == 1)
        return entry.SN_old == kSequenceRestart;
    return sn == static_cast<uint8_t>(entry.SN_old + 1);
}

} // namespace

extern "C" {

int runvexIpLengthFits(const uint8_t *ipHeader, size_t size, uint32_t payloadSize) {
    // Fewer than 4 bytes cannot hold the length field, so the frame is refused without reading it.
    if (size < kIpLengthEnd)
        return 0;
    const uint32_t length = ipTotalLength(ipHeader);
    return length >= RUNVEX_AFDX_MIN_IP_LENGTH && length <= payloadSize;
}

int check_IP_SIZE(inOutTableStrct *table, unsigned index) {
    inOutTableStrct &entry = table[index];
    const uint8_t *frame = lastReadFrame(entry);
    // The sequence number that follows the IP packet must lie inside the slot too.
    const uint32_t afterHeader =
        entry.writtenSize > RUNVEX_MAC_HEADER_SIZE ? entry.writtenSize - RUNVEX_MAC_HEADER_SIZE : 0;
    const uint32_t largest = afterHeader == 0 ? 0 : std::min(entry.payloadSize, afterHeader - 1);
    if (runvexIpLengthFits(frame + RUNVEX_MAC_HEADER_SIZE, afterHeader, largest))
        return 0;
    entry.hardError = RUNVEX_INCORRECT_SIZE_IP_FRAME;
    return -1;
}

int check_SN(inOutTableStrct *table, unsigned index) {
    inOutTableStrct &entry = table[index];
    const uint8_t *frame = lastReadFrame(entry);
    // The sequence byte sits right after the IP packet, at 14 + total length; a length of 85 puts
    // it at byte 99.
    const uint8_t sn = frame[RUNVEX_MAC_HEADER_SIZE + ipTotalLength(frame + RUNVEX_MAC_HEADER_SIZE)];
    entry.SN = sn;
    if (entry.flag_check_SN == 0) {
        entry.flag_check_SN = 1;
        // The first frame only seeds SN_old. A 0 is stored as 0xFF so that 1 is accepted next.
        entry.SN_old = sn == 0 ? kSequenceRestart : sn;
        return 0;
    }
    if (sequenceAccepted(entry, sn)) {
        entry.SN_old = sn == 0 ? kSequenceRestart : sn;
        return 0;
    }
    std::fprintf(stderr, kSequenceError, entry.idt, entry.SN_old, sn);
    // After a mismatch the new number becomes the reference, so a jump is reported once and the
    // frames after it are checked against it.
    entry.SN_old = sn;
    entry.hardError = RUNVEX_AFDX_SN_ERROR;
    return -1;
}

} // extern "C"
