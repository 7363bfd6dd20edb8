/*
 * Converts nanosecond and microsecond counts to timespec values and gives the signed nanosecond
 * difference between two timespecs.
 */
#include "runvexClock.h"

namespace {
const uint64_t kNsPerSecond = 1000000000ull;
const uint64_t kNsPerUs = 1000ull;
} // namespace

extern "C" {

void nsToTimespec(struct timespec *ts, uint64_t ns) {
    ts->tv_sec = static_cast<time_t>(ns / kNsPerSecond);
    ts->tv_nsec = static_cast<long>(ns % kNsPerSecond);
}

void usToTimespec(struct timespec *ts, uint64_t us) { nsToTimespec(ts, us * kNsPerUs); }

int64_t system_elapse(const struct timespec *begin, const struct timespec *end) {
    // The difference is signed 64-bit, so an end before begin gives a negative count. For example,
    // 1.9 s to 2.1 s is (2-1)*1e9 + (100000000-900000000) = 200000000.
    return (static_cast<int64_t>(end->tv_sec) - begin->tv_sec) * static_cast<int64_t>(kNsPerSecond) +
           (static_cast<int64_t>(end->tv_nsec) - begin->tv_nsec);
}

} // extern "C"
