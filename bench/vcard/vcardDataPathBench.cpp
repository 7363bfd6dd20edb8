// Figures of the virtual card's data path: one cycle reads 1,000 messages and writes 1,000
// through the driver stand-in, the messages spread over 10 to 4,000 open handles (the
// runtime opens one handle per message). Printed next to the figure measured before the
// shared-memory data path and the goals.
#include "VcardProcess_helpers.h"

#include "korvan/korvan.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Messages per cycle in each direction, one per channel from 0x2000 to 0x23E7.
constexpr int kMessages = 1000;
constexpr uint32_t kFirstChannel = 0x2000;
constexpr double kBudgetSeconds = 1.0;
constexpr int kMaxCycles = 2000;
// The goals below are only printed for comparison; nothing checks against them.
constexpr double kGoalCycleUs = 2000.0;
constexpr double kGoalSpread = 2.0;
// A fixed text printed as-is, not a measurement made by this program.
const char *const kBefore = "before (one socket request per call, one poll loop over every connection): "
                            "about 540000 us per cycle with 2,000 handles, growing with the handles";

using Clock = std::chrono::steady_clock;

// The figures for one handle count. cycleUs is the mean over the timed cycles.
struct Figure {
    int handles = 0;
    int cycles = 0;
    double cycleUs = 0;
};

// Writes every message, then reads every message back. A failed write or read ends the cycle with
// false. The stamp is written but not compared on reading.
bool oneCycle(const std::vector<korvanFd> &fds, uint32_t stamp) {
    korvanU32 err = 0;
    const size_t count = fds.size();
    for (int i = 0; i < kMessages; ++i) {
        const uint32_t value = stamp;
        const auto channel = kFirstChannel + static_cast<uint32_t>(i);
        // Writes are spread round-robin over the handles. With 10 handles, message 13 goes out on
        // handle 3.
        if (korvanWrite(fds[static_cast<size_t>(i) % count], channel, KORVAN_KIND_FRAME, &value, sizeof value,
                        0, &err) != sizeof value)
            return false;
    }
    for (int i = 0; i < kMessages; ++i) {
        uint32_t value = 0;
        const auto channel = kFirstChannel + static_cast<uint32_t>(i);
        // Each read uses the handle after the writing one, so with more than one handle a message
        // is written on one handle and read on another. With 10 handles, message 13 is read on
        // handle 4.
        if (korvanRead(fds[static_cast<size_t>(i + 1) % count], channel, KORVAN_KIND_FRAME, &value,
                       sizeof value, 0, &err) != sizeof value)
            return false;
    }
    return true;
}

bool measure(int handles, Figure &figure) {
    korvan::test::CardFolder folder;
    korvan::test::VcardProcess card;
    if (!card.ready())
        return false;
    std::vector<korvanFd> fds;
    korvanU32 err = 0;
    for (int i = 0; i < handles; ++i) {
        korvanFd fd = -1;
        if (korvanOpen("/dev/korvan0", 0, &fd, &err) != 0)
            return false;
        fds.push_back(fd);
    }
    // The first cycle is untimed and its result ignored, so creating the channels is kept out of
    // the figure.
    oneCycle(fds, 0); // first touch of every channel
    figure.handles = handles;
    const auto begin = Clock::now();
    double elapsed = 0;
    // Runs at least two cycles, then stops after a second has elapsed or at 2000 cycles.
    while (figure.cycles < kMaxCycles && (figure.cycles < 2 || elapsed < kBudgetSeconds)) {
        if (!oneCycle(fds, static_cast<uint32_t>(figure.cycles)))
            return false;
        ++figure.cycles;
        elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    }
    figure.cycleUs = elapsed * 1e6 / figure.cycles;
    for (korvanFd fd : fds)
        korvanClose(fd, &err);
    return true;
}

} // namespace

int main() {
    std::vector<Figure> figures;
    // The handle counts are in ascending order, so front() is 10 handles and back() is 4000.
    for (int handles : {10, 100, 1000, 4000}) {
        Figure figure;
        if (!measure(handles, figure)) {
            std::printf("%5d handles: the virtual card did not serve the cycle\n", handles);
            // The first count the card fails to serve ends the run with status 1.
            return 1;
        }
        std::printf("%5d handles: %d messages read and %d written per cycle: %10.1f us per"
                    " cycle, %8.3f us per message (%d cycles)\n",
                    handles, kMessages, kMessages, figure.cycleUs, figure.cycleUs / (2.0 * kMessages),
                    figure.cycles);
        figures.push_back(figure);
    }
    // Every cycle carries the same 2,000 messages, so this ratio of cycle times at 4000 and 10
    // handles is also the ratio of cost per message. For example, 1500 us against 750 us gives
    // 2.00.
    const double spread = figures.back().cycleUs / figures.front().cycleUs;
    std::printf("%s\n", kBefore);
    std::printf("now: %.1f us per cycle with %d handles (goal at most %.0f us); cost per"
                " message at %d handles / at %d handles = %.2f (goal at most %.1f)\n",
                figures.back().cycleUs, figures.back().handles, kGoalCycleUs, figures.back().handles,
                figures.front().handles, spread, kGoalSpread);
    return 0;
}
