// Frame builders: the inner frame carries the load-protocol header that lets a card tell a
// load frame from traffic; the full frame wraps it for the bench network.
#include "korvan/korvutil.h"
#include "korvan/korvutilFrame.h"

#include <cstdint>
#include <cstring>

namespace {

// Kinds from zero up to this kind are accepted; argumentsFit rejects anything above it.
constexpr int kMaxKind = KVU_KIND_FLASH_BLOCK;
// Block index and block count go into 16-bit fields, so each must lie in 0..65535.
constexpr int kMaxBlockNumber = 0xFFFF;

// Only the low 16 bits are written, high byte first: 0x1234 becomes 12 34, and 0x12345 also
// becomes 23 45.
void putBe16(uint8_t *at, unsigned value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

// The most significant byte comes first: 0x01020304 becomes 01 02 03 04.
void putBe32(uint8_t *at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Rounds up to a multiple of KVU_INNER_ALIGN, and zero stays zero. With an alignment of 4, a
// length of 5 gives 8 and a length of 8 stays 8.
int paddedPayload(int payloadLength) {
    return (payloadLength + KVU_INNER_ALIGN - 1) / KVU_INNER_ALIGN * KVU_INNER_ALIGN;
}

// The length is checked against both the caller's buffer and KVU_FRAME_BUFFER_SIZE. A null payload
// passes only when its length is zero.
bool argumentsFit(int bufferSize, int kind, const void *payload, int payloadLength, int blockIndex,
                  int blockCount, int frameLength) {
    if (kind < 0 || kind > kMaxKind)
        return false;
    if (payloadLength < 0 || (payloadLength > 0 && payload == nullptr))
        return false;
    if (blockIndex < 0 || blockIndex > kMaxBlockNumber)
        return false;
    if (blockCount < 0 || blockCount > kMaxBlockNumber)
        return false;
    return frameLength <= bufferSize && frameLength <= KVU_FRAME_BUFFER_SIZE;
}

// The padding bytes after the payload are zero because writeInner clears the whole length first.
int innerLength(int payloadLength) { return KVU_INNER_HEADER_SIZE + paddedPayload(payloadLength); }

// Writes an inner frame at `out`, which has room for innerLength(payloadLength) bytes.
int writeInner(uint8_t *out, int kind, const void *payload, int payloadLength, int blockIndex, int blockCount,
               int isProtected, const void *tag) {
    const int length = innerLength(payloadLength);
    // The clear leaves the flags of an unprotected frame, an unused tag area and the payload
    // padding all zero, since the steps below write only the fields they set.
    std::memset(out, 0, static_cast<size_t>(length));
    out[KVU_INNER_OFF_MAGIC + 0] = KVU_INNER_MAGIC_0;
    out[KVU_INNER_OFF_MAGIC + 1] = KVU_INNER_MAGIC_1;
    out[KVU_INNER_OFF_MAGIC + 2] = KVU_INNER_MAGIC_2;
    out[KVU_INNER_OFF_MAGIC + 3] = KVU_INNER_MAGIC_3;
    out[KVU_INNER_OFF_VERSION] = KVU_INNER_VERSION;
    out[KVU_INNER_OFF_KIND] = static_cast<uint8_t>(kind);
    if (isProtected)
        out[KVU_INNER_OFF_FLAGS] = KVU_INNER_FLAG_PROTECTED;
    putBe16(out + KVU_INNER_OFF_BLOCK_INDEX, static_cast<unsigned>(blockIndex));
    putBe16(out + KVU_INNER_OFF_BLOCK_COUNT, static_cast<unsigned>(blockCount));
    // The unpadded length is recorded, so a reader can tell payload bytes from alignment padding.
    putBe16(out + KVU_INNER_OFF_PAYLOAD_LENGTH, static_cast<unsigned>(payloadLength));
    // buildInner and buildFull already reject a protected frame with no tag, so here the tag is
    // copied exactly when the frame is protected.
    if (isProtected && tag)
        std::memcpy(out + KVU_INNER_OFF_TAG, tag, KVU_TAG_SIZE);
    if (payloadLength > 0)
        std::memcpy(out + KVU_INNER_HEADER_SIZE, payload, static_cast<size_t>(payloadLength));
    return length;
}

int buildInner(void *buffer, int bufferSize, int kind, const void *payload, int payloadLength, int blockIndex,
               int blockCount, int isProtected, const void *tag) {
    // Capping payloadLength before innerLength adds the header and padding keeps that sum from
    // overflowing an int; a negative length passes this check but argumentsFit rejects it.
    if (buffer == nullptr || payloadLength > KVU_FRAME_BUFFER_SIZE)
        return -1;
    if (isProtected && tag == nullptr)
        return -1;
    // Every check runs before anything is written, so a -1 result leaves the buffer untouched.
    const int length = innerLength(payloadLength);
    if (!argumentsFit(bufferSize, kind, payload, payloadLength, blockIndex, blockCount, length))
        return -1;
    return writeInner(static_cast<uint8_t *>(buffer), kind, payload, payloadLength, blockIndex, blockCount,
                      isProtected, tag);
}

int buildFull(void *buffer, int bufferSize, int kind, const void *payload, int payloadLength,
              korvanU32 korvanId, korvanU32 sequence, int reserved, int blockIndex, int blockCount,
              int isProtected, const void *tag) {
    if (buffer == nullptr || payloadLength > KVU_FRAME_BUFFER_SIZE)
        return -1;
    if (isProtected && tag == nullptr)
        return -1;
    const int inner = innerLength(payloadLength);
    // A short frame is raised to KVU_ETH_MIN_FRAME, and the buffer must hold that raised length.
    // The tail beyond the inner frame stays zero from the clear below.
    int length = KVU_ETH_OFF_INNER + inner;
    if (length < KVU_ETH_MIN_FRAME)
        length = KVU_ETH_MIN_FRAME;
    if (!argumentsFit(bufferSize, kind, payload, payloadLength, blockIndex, blockCount, length))
        return -1;
    auto *out = static_cast<uint8_t *>(buffer);
    std::memset(out, 0, static_cast<size_t>(length));
    const uint8_t destination[6] = KVU_BROADCAST_MAC_INIT;
    const uint8_t source[6] = KVU_LOADER_MAC_INIT;
    std::memcpy(out + KVU_ETH_OFF_DESTINATION, destination, sizeof destination);
    std::memcpy(out + KVU_ETH_OFF_SOURCE, source, sizeof source);
    putBe16(out + KVU_ETH_OFF_ETHERTYPE, KVU_ETHERTYPE);
    putBe32(out + KVU_ETH_OFF_KORVAN_ID, korvanId);
    putBe32(out + KVU_ETH_OFF_SEQUENCE, sequence);
    // Only the low 16 bits of reserved are kept, so -1 is written as FF FF.
    putBe16(out + KVU_ETH_OFF_RESERVED, static_cast<unsigned>(reserved) & 0xFFFFu);
    // The return value is not needed here: length already counts the inner frame, and the
    // minimum-frame rise may make length larger.
    writeInner(out + KVU_ETH_OFF_INNER, kind, payload, payloadLength, blockIndex, blockCount, isProtected,
               tag);
    return length;
}

} // namespace

extern "C" {

// Builds a full frame that is never protected and carries no tag; it returns the frame length or
// -1.
int kvu_kor_full_get_net_rich(void *buffer, int bufferSize, int kind, const void *payload, int payloadLength,
                              korvanU32 korvanId, korvanU32 sequence, int reserved, int blockIndex,
                              int blockCount) {
    return buildFull(buffer, bufferSize, kind, payload, payloadLength, korvanId, sequence, reserved,
                     blockIndex, blockCount, 0, nullptr);
}

// Adds the protected flag and its tag to the full frame; a protected request with a null tag
// returns -1.
int kvu_kor_full_get_net_rich3(void *buffer, int bufferSize, int kind, const void *payload, int payloadLength,
                               korvanU32 korvanId, korvanU32 sequence, int reserved, int blockIndex,
                               int blockCount, int isProtected, const void *tag) {
    return buildFull(buffer, bufferSize, kind, payload, payloadLength, korvanId, sequence, reserved,
                     blockIndex, blockCount, isProtected, tag);
}

// Builds only the inner frame, without the bench network header, so the result starts at the
// load-protocol magic.
int kvu_kor_inner_get_net_rich(void *buffer, int bufferSize, int kind, const void *payload, int payloadLength,
                               int blockIndex, int blockCount) {
    return buildInner(buffer, bufferSize, kind, payload, payloadLength, blockIndex, blockCount, 0, nullptr);
}

int kvu_kor_inner_get_net_rich3(void *buffer, int bufferSize, int kind, const void *payload,
                                int payloadLength, int blockIndex, int blockCount, int isProtected,
                                const void *tag) {
    return buildInner(buffer, bufferSize, kind, payload, payloadLength, blockIndex, blockCount, isProtected,
                      tag);
}

} // extern "C"
