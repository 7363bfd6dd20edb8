// Figures of the runtime's cycle:
//  - start-time error of the processor-clock schedule at 1 ms and 100 µs periods (median and
//    99th percentile), next to a bare absolute clock_nanosleep loop in the same process, the two
//    taking turns in short rounds;
//  - cost of one cycle reading and writing 1,000 messages through the virtual card, the first
//    cycle (which makes the channels) apart from the steady ones.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "runvexCard.h"
#include "runvexClock.h"
#include "runvexLoop.h"
#include "runvexOpt.h"
#include "runvexState.h"
#include "runvexTest_helpers.h"
#include "runvexVistasplus.h"

using runvextest::Table;

namespace {

const uint64_t kNsPerUs = 1000;
const uint64_t kNsPerSecond = 1000000000ull;

struct Spread {
    double medianUs;
    double p99Us;
};

Spread spread(std::vector<int64_t> errorsNs) {
    std::sort(errorsNs.begin(), errorsNs.end());
    const auto at = [&](double q) {
        const auto index = static_cast<size_t>(q * static_cast<double>(errorsNs.size() - 1));
        return static_cast<double>(errorsNs[index]) / 1000.0;
    };
    return {at(0.5), at(0.99)};
}

uint64_t toNs(const timespec &t) {
    return static_cast<uint64_t>(t.tv_sec) * kNsPerSecond + static_cast<uint64_t>(t.tv_nsec);
}

// Start-time errors of the runtime's own pacing (wait_next_step, wait_time).
std::vector<int64_t> runtimeErrors(uint64_t periodUs, int cycles) {
    runvexResetLoopState();
    timerKorvan = timerStrct{PROC_CLOCK, 0, 0, periodUs};
    std::vector<int64_t> errors;
    for (int i = 0; i < cycles; ++i) {
        wait_next_step(-1, nullptr);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t due = toNs(first) + (cpSynchro - 1) * periodUs * kNsPerUs;
        errors.push_back(static_cast<int64_t>(toNs(now) - due));
        wait_time();
        ++cpSynchro;
    }
    return errors;
}

// The same schedule kept by a bare absolute clock_nanosleep loop; like the runtime, it
// takes a new reference after a wake-up later than a whole period.
std::vector<int64_t> bareErrors(uint64_t periodUs, int cycles) {
    const uint64_t periodNs = periodUs * kNsPerUs;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t due = toNs(now);
    std::vector<int64_t> errors;
    for (int i = 0; i < cycles; ++i) {
        timespec target{};
        nsToTimespec(&target, due);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr);
        clock_gettime(CLOCK_MONOTONIC, &now);
        errors.push_back(static_cast<int64_t>(toNs(now) - due));
        due = toNs(now) > due + periodNs ? toNs(now) : due + periodNs;
    }
    return errors;
}

// Runs f with standard output (the runtime's overrun lines) sent to /dev/null.
template <class F> auto quietly(F f) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    auto result = f();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
    return result;
}

// The runtime's p99 start error may be at most this many times the bare loop's.
const double kP99Goal = 1.5;

// One cycle's input and output of 1,000 messages each way may take at most this long.
const double kCycleGoalUs = 1000.0;

// The machine's own hiccups come in bursts: the two loops take turns in short rounds, so a
// burst falls on both alike instead of on whichever loop was running then.
const int kRounds = 20;

void append(std::vector<int64_t> &to, const std::vector<int64_t> &from) {
    to.insert(to.end(), from.begin(), from.end());
}

void reportTiming(uint64_t periodUs, int cycles) {
    std::vector<int64_t> runtimeAll;
    std::vector<int64_t> bareAll;
    for (int round = 0; round < kRounds; ++round) {
        append(runtimeAll, quietly([&] { return runtimeErrors(periodUs, cycles / kRounds); }));
        append(bareAll, bareErrors(periodUs, cycles / kRounds));
    }
    const Spread runtime = spread(runtimeAll);
    const Spread bare = spread(bareAll);
    std::printf("period %5llu us, %d cycles: runvex start error median %8.1f us  p99 %8.1f us"
                " | bare clock_nanosleep median %8.1f us  p99 %8.1f us"
                " | p99 ratio %.2f (goal at most %.1f)\n",
                static_cast<unsigned long long>(periodUs), cycles, runtime.medianUs, runtime.p99Us,
                bare.medianUs, bare.p99Us, bare.p99Us > 0 ? runtime.p99Us / bare.p99Us : 0.0, kP99Goal);
}

void reportInputOutput(int messages, int cycles) {
    runvextest::VirtualCard card;
    if (!card.ready()) {
        std::printf("virtual card not ready: no input/output figures\n");
        return;
    }
    Table in, out;
    std::vector<std::string> inNames, outNames;
    for (int i = 0; i < messages; ++i) {
        const uint32_t channel = 0x2000 + static_cast<uint32_t>(i);
        inNames.push_back("in" + std::to_string(i));
        outNames.push_back("out" + std::to_string(i));
        in.add(inNames.back(), TYPE_FRM_KORVAN, TYPE_MSG_ONE_READING, 4, 1, channel);
        out.add(outNames.back(), TYPE_FRM_KORVAN, TYPE_MSG_QUEUEING, 4, 1, channel);
    }
    runvextest::install(&in, &out);
    unsigned err = 0;
    if (korvanInitBuffer(&err) != RUNVEX_NO_ERROR) {
        std::printf("card handles not opened: no input/output figures\n");
        return;
    }
    runvexOpt opt;
    runvexDefaultOpt(&opt);
    const auto cycle = [&](int c) {
        processReadCard(nullptr, &opt);
        for (size_t i = 0; i < static_cast<size_t>(messages); ++i) {
            uint32_t value = 0;
            unsigned lookup = 0;
            cVistasPlusRead(inNames[i].c_str(), sizeof value, &value, &lookup);
            value = static_cast<uint32_t>(c);
            cVistasPlusWrite(outNames[i].c_str(), sizeof value, &value, &lookup);
        }
        processWriteCard(nullptr, &opt);
    };
    // The first cycle also makes the card's channels and touches every buffer: shown apart.
    auto begin = std::chrono::steady_clock::now();
    cycle(0);
    const double firstUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    begin = std::chrono::steady_clock::now();
    for (int c = 1; c <= cycles; ++c)
        cycle(c);
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%d messages read and %d written per cycle through the virtual card: "
                "%.1f us per cycle (goal at most %.0f us), %.2f us per message (%d cycles after a "
                "first one of %.1f us)\n",
                messages, messages, us / cycles, kCycleGoalUs, us / cycles / (2.0 * messages), cycles,
                firstUs);
    for (Table *t : {&in, &out})
        for (int i = 0; i < t->size(); ++i)
            cKorvanReset(t->data(), static_cast<unsigned>(i), &err);
}

} // namespace

int main() {
    reportTiming(1000, 2000);
    reportTiming(100, 10000);
    reportInputOutput(1000, 200);
    return 0;
}
