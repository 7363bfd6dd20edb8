#include "vcard/HostTimers.h"

#include <algorithm>
#include <array>

namespace korvan::vcard {

namespace {

constexpr uint32_t kFirstPeriodTimer = 1;
constexpr uint32_t kLastPeriodTimer = 5;
constexpr uint64_t kUsPerMs = 1000;

// Timer T's word: kind 0x0020 + 2T in the top 16 bits, 0x15 + T in the low 32 bits. Both are
// checked, since other words of a port (the BAG lines) share these kinds.
bool isTimerWord(uint64_t word, uint32_t number) {
    return (word >> 48) == 0x0020 + 2 * number && (word & 0xFFFF'FFFFULL) == 0x15 + number;
}

uint64_t timerValue(uint64_t word) { return (word >> 32) & 0xFFFF; }

} // namespace

std::vector<TimerPeriod> loadedTimers(const cardmodel::PortTable &pciPort) {
    std::array<uint64_t, kLastPeriodTimer + 1> periodMs{};
    for (const uint64_t word : pciPort.words)
        for (uint32_t number = kFirstPeriodTimer; number <= kLastPeriodTimer; ++number)
            if (isTimerWord(word, number))
                periodMs[number] = timerValue(word);
    std::vector<TimerPeriod> timers;
    for (uint32_t number = kFirstPeriodTimer; number <= kLastPeriodTimer; ++number)
        if (periodMs[number] != 0)
            timers.push_back(TimerPeriod{number, periodMs[number] * kUsPerMs});
    return timers;
}

std::vector<TimerPeriod> hostTimers(const cardmodel::PortTable *pciPort,
                                    const std::vector<TimerPeriod> &overrides) {
    std::vector<TimerPeriod> timers = overrides;
    if (!pciPort)
        return timers;
    for (const TimerPeriod &loaded : loadedTimers(*pciPort)) {
        const bool overridden =
            std::any_of(overrides.begin(), overrides.end(),
                        [&loaded](const TimerPeriod &timer) { return timer.number == loaded.number; });
        if (!overridden)
            timers.push_back(loaded);
    }
    return timers;
}

} // namespace korvan::vcard
