/*
 * Parses load frames from raw bytes. parseInnerFrame checks the magic, version, kind and declared
 * payload length before copying the fields out. parseFullFrame checks the length and EtherType,
 * parses the inner frame at its offset, then adds the korvan id, sequence and source. Multi-byte
 * fields are big-endian, and any failed check yields no frame.
 */
#include "vcard/LoadFrame.h"

#include "korvan/korvutil.h"
#include "korvan/korvutilFrame.h"

#include <algorithm>

namespace korvan::vcard {

namespace {

uint16_t be16(const uint8_t *at) { return static_cast<uint16_t>((at[0] << 8) | at[1]); }

// For example, the bytes 00 00 05 01 give 0x501.
uint32_t be32(const uint8_t *at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

bool hasMagic(const uint8_t *bytes) {
    return bytes[KVU_INNER_OFF_MAGIC + 0] == KVU_INNER_MAGIC_0 &&
           bytes[KVU_INNER_OFF_MAGIC + 1] == KVU_INNER_MAGIC_1 &&
           bytes[KVU_INNER_OFF_MAGIC + 2] == KVU_INNER_MAGIC_2 &&
           bytes[KVU_INNER_OFF_MAGIC + 3] == KVU_INNER_MAGIC_3 &&
           bytes[KVU_INNER_OFF_VERSION] == KVU_INNER_VERSION;
}

} // namespace

std::optional<LoadFrame> parseInnerFrame(const uint8_t *bytes, size_t length) {
    // The length is checked before hasMagic, because hasMagic reads header bytes.
    if (bytes == nullptr || length < KVU_INNER_HEADER_SIZE || !hasMagic(bytes))
        return std::nullopt;
    const size_t payloadLength = be16(bytes + KVU_INNER_OFF_PAYLOAD_LENGTH);
    const uint8_t kind = bytes[KVU_INNER_OFF_KIND];
    // Bytes after the declared payload are ignored, and a declared length of 0 gives an empty
    // payload.
    if (kind > KVU_KIND_FLASH_BLOCK || length - KVU_INNER_HEADER_SIZE < payloadLength)
        return std::nullopt;
    LoadFrame frame;
    frame.kind = kind;
    frame.isProtected = (bytes[KVU_INNER_OFF_FLAGS] & KVU_INNER_FLAG_PROTECTED) != 0;
    frame.blockIndex = be16(bytes + KVU_INNER_OFF_BLOCK_INDEX);
    frame.blockCount = be16(bytes + KVU_INNER_OFF_BLOCK_COUNT);
    std::copy_n(bytes + KVU_INNER_OFF_TAG, frame.tag.size(), frame.tag.begin());
    frame.payload.assign(bytes + KVU_INNER_HEADER_SIZE, bytes + KVU_INNER_HEADER_SIZE + payloadLength);
    return frame;
}

std::optional<NetworkFrame> parseFullFrame(const uint8_t *bytes, size_t length) {
    if (bytes == nullptr || length < KVU_ETH_OFF_INNER + KVU_INNER_HEADER_SIZE ||
        be16(bytes + KVU_ETH_OFF_ETHERTYPE) != KVU_ETHERTYPE)
        return std::nullopt;
    // The inner parser is given only the bytes after the Ethernet part, so its payload-length
    // check is measured against the real end of the frame.
    auto inner = parseInnerFrame(bytes + KVU_ETH_OFF_INNER, length - KVU_ETH_OFF_INNER);
    if (!inner)
        return std::nullopt;
    NetworkFrame frame;
    frame.korvanId = be32(bytes + KVU_ETH_OFF_KORVAN_ID);
    frame.sequence = be32(bytes + KVU_ETH_OFF_SEQUENCE);
    std::copy_n(bytes + KVU_ETH_OFF_SOURCE, frame.source.size(), frame.source.begin());
    frame.frame = std::move(*inner);
    return frame;
}

} // namespace korvan::vcard
