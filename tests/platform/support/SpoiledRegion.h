// What a hostile or broken client can do to a card's channel region: every word that holds
// an offset into it (the allocation end, the free lists, the channels' first and last
// frames) is overwritten with a value of the client's choosing. Found by their look (a
// multiple of 64 inside the region), so that no knowledge of the layout is needed; the
// region's lock never looks like one.
#ifndef KORVAN_TESTS_SPOILEDREGION_H
#define KORVAN_TESTS_SPOILEDREGION_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korvan::test {

// Values a client may write instead of an offset: past the end, at the very end, huge,
// off the block grain, before the frames.
inline const std::vector<uint64_t> &hostileOffsets() {
    static const std::vector<uint64_t> values = {
        ~uint64_t{63}, uint64_t{256} << 20, (uint64_t{256} << 20) - 64, uint64_t{1} << 40, 64 + 8, 64};
    return values;
}

// Overwrites the offsets found in [0, bytes) of the mapped region with `hostile`; returns
// how many were found.
inline size_t spoilOffsets(void *base, size_t bytes, uint64_t regionSize, uint64_t hostile) {
    auto *at = static_cast<uint8_t *>(base);
    size_t spoiled = 0;
    for (size_t offset = 0; offset + 8 <= bytes; offset += 8) {
        uint64_t word = 0;
        std::memcpy(&word, at + offset, sizeof word);
        if (word == 0 || word % 64 != 0 || word >= regionSize)
            continue;
        std::memcpy(at + offset, &hostile, sizeof hostile);
        ++spoiled;
    }
    return spoiled;
}

} // namespace korvan::test

#endif
