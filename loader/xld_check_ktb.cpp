/*
 * Checks that the route ranges declared by adjacent base-station blocks do not overlap.
 * xld_check_ktb walks the blocks in order. Each route word of a base-station block (byte 0 from
 * 0x80 to 0x8F) adds a range to a RangeRun. Each other block, and the end of the list, closes the
 * run, which sorts its ranges and fails on the first overlap. Words whose range starts at 56 all
 * widen one shared range instead of adding their own.
 */
#include "xld_check_ktb.h"

#include "xld_error.h"
#include "xld_ktb_lines.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char kBaseStationName[] = "// INIT BASE STATION";
const uint8_t kRouteWordFirst = 0x80;
const uint8_t kRouteWordLast = 0x8F;
const uint32_t kSharedRangeStart = 0x38; // routes that share the range starting at 56

struct Range {
    uint32_t start;
    uint32_t end; // one past the last
};

class RangeRun {
public:
    // Adds the range of one route word; 0 or 1 with err.
    int addWord(const xld_block &block, size_t w, int *err) {
        // Size is byte 2 times byte 3, and the start is the 24-bit value of bytes 5 to 7. For
        // example, bytes 2 and 3 of 4 and 16 with a start of 0x000100 give the range 0x100 up to
        // 0x141.
        uint32_t size = static_cast<uint32_t>(block.wordByte(w, 2)) * block.wordByte(w, 3);
        uint32_t start = static_cast<uint32_t>(block.wordByte(w, 5)) << 16 |
                         static_cast<uint32_t>(block.wordByte(w, 6)) << 8 | block.wordByte(w, 7);
        // Every word starting at 56 widens the one shared range, so those routes are never
        // compared with each other.
        if (start == kSharedRangeStart) {
            return widenShared(kSharedRangeStart + 1 + size, err);
        }
        if (ranges_.size() >= XLD_MAX_ROUTE_RANGES) {
            *err = XLD_ERR_MAX_ROUTES;
            return 1;
        }
        ranges_.push_back({start, start + size + 1});
        return 0;
    }

    // Checks the collected ranges and forgets them. 0, or 1 with err 18 on an overlap.
    int close(int *err) {
        // Swapping the ranges out and resetting shared_ leaves the run empty for the next
        // base-station block, even when an overlap is then found.
        std::vector<Range> sorted;
        sorted.swap(ranges_);
        shared_ = -1;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Range &a, const Range &b) { return a.start < b.start; });
        uint32_t reach = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            // With the ranges sorted by start, reach is the farthest end so far. For example,
            // [0x100,0x141) followed by [0x140,0x150) fails because 0x140 < 0x141, while a start
            // equal to reach passes.
            if (i > 0 && sorted[i].start < reach) {
                *err = XLD_ERR_CHECK_KTB;
                return 1;
            }
            reach = std::max(reach, sorted[i].end);
        }
        return 0;
    }

private:
    int widenShared(uint32_t end, int *err) {
        if (shared_ < 0) {
            if (ranges_.size() >= XLD_MAX_ROUTE_RANGES) {
                *err = XLD_ERR_CHECK_KTB;
                return 1;
            }
            // shared_ holds the index of the shared range in ranges_; it is -1 until the first
            // word of the run that starts at 56.
            shared_ = static_cast<long>(ranges_.size());
            ranges_.push_back({kSharedRangeStart, end});
            return 0;
        }
        Range &range = ranges_[static_cast<size_t>(shared_)];
        range.end = std::max(range.end, end);
        return 0;
    }

    std::vector<Range> ranges_;
    long shared_ = -1;
};

bool isBaseStation(const xld_block &block) {
    return xld_starts_with(std::string(block.name), kBaseStationName);
}

int collectRoutes(RangeRun &run, const xld_block &block, int *err) {
    for (size_t w = 0; w < block.wordCount(); ++w) {
        uint8_t kind = block.wordByte(w, 0);
        if (kind >= kRouteWordFirst && kind <= kRouteWordLast && run.addWord(block, w, err) != 0) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int xld_check_ktb(xld_data *list, int *err) {
    if (list == nullptr) {
        *err = XLD_ERR_NULL_POINTER;
        return 1;
    }
    RangeRun run;
    for (const xld_block &block : list->blocks) {
        // A block that is not a base station ends the current run, so only the ranges of adjacent
        // base-station blocks are checked against each other.
        if (!isBaseStation(block)) {
            if (run.close(err) != 0) {
                return 1;
            }
            continue;
        }
        if (collectRoutes(run, block, err) != 0) {
            return 1;
        }
    }
    return run.close(err);
}
