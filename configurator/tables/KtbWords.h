#pragma once
// Kinds of configuration words that the page layout treats specially, and the closing words
// that end their groups.

#include "model/Conversions.h"

#include <cstdint>

namespace mwr {

// The kind number in the top 16 bits of a word.
inline uint16_t wordKind(uint64_t word) { return static_cast<uint16_t>(word >> 48); }

// A MAC white-list entry, or an ARINC 429 label entry.
inline bool isMacEntry(uint64_t word) { return (word >> 56) == 0x0E; }
inline bool isIpEntry(uint64_t word) { return (word >> 56) == 0x0F; }
inline bool isDichoEntry(uint64_t word) { return (word >> 60) == 0x2; }

inline uint64_t macClosingWord(uint64_t last) {
    return 0x0032000000000000ULL + (((last >> 48) & 0xFF) << 32);
}

inline uint64_t ipClosingWord(uint64_t last) { return 0x0033000000000000ULL + (((last >> 48) & 0xFF) << 32); }

inline uint64_t dichoClosingWord(uint64_t last) {
    return 0x0034000000000000ULL + (((last >> 48) & 0xFFF) << 32);
}

} // namespace mwr
