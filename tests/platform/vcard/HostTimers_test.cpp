/*
 * Tests how timer periods come from a card's PCI port words and how command-line overrides merge
 * with them. loadedTimers keeps only the words that fit one timer's pattern, turns their
 * millisecond value into microseconds and lists the timers by number. hostTimers puts the
 * overrides first, in their given order, then each loaded timer whose number no override names.
 */
#include "vcard/HostTimers.h"

#include <gtest/gtest.h>

#include <string>

namespace korvan::vcard {
namespace {

// The timer words a PCI port holds for periods (in milliseconds) given to timers 0 to 5.
uint64_t timerWord(uint64_t number, uint64_t value) {
    // For example timerWord(3, 16) packs kind 0x26, value 16 and low bits 0x18, which loadedTimers
    // reads as timer 3 every 16000 us.
    return ((0x0020 + 2 * number) << 48) | (value << 32) | (0x15 + number);
}

// Words are added in the order given, so a later word for the same timer is the one that counts.
cardmodel::PortTable portWith(const std::vector<uint64_t> &words) {
    cardmodel::PortTable port;
    for (uint64_t word : words)
        cardmodel::addPortWord(port, word);
    return port;
}

// "T:PERIOD_US" per timer, in order.
std::string describe(const std::vector<TimerPeriod> &timers) {
    std::string text;
    for (const TimerPeriod &timer : timers)
        text +=
            (text.empty() ? "" : " ") + std::to_string(timer.number) + ':' + std::to_string(timer.periodUs);
    return text;
}

TEST(HostTimers, TakesThePeriodsOfTheTimerWordsAlone) {
    struct Case {
        const char *what;
        std::vector<uint64_t> words;
        const char *timers;
    };
    // A word yields a timer only when its kind, its low bits and the timer number agree and its
    // value is not zero; a mismatch on either side gives nothing.
    const std::vector<Case> cases = {
        {"every period timer",
         {timerWord(5, 128), timerWord(1, 1), timerWord(3, 16)},
         "1:1000 3:16000 5:128000"},
        {"timer 0 is only enabled", {timerWord(0, 1)}, ""},
        {"a zero value starts nothing", {timerWord(2, 0)}, ""},
        {"the last word of a timer counts", {timerWord(2, 4), timerWord(2, 32)}, "2:32000"},
        {"BAG lines of the same kinds",
         {(0x0022ULL << 48) | 0x16, (0x0022ULL << 48) | 0x4000'0000,
          (0x0023ULL << 48) | (0x10ULL << 32) | 0x16},
         ""},
        {"timer 1's kind with other low bits", {(0x0022ULL << 48) | (0x10ULL << 32) | 0x30}, ""},
        {"a timer's low bits under another timer's kind", {(0x0024ULL << 48) | (8ULL << 32) | 0x16}, ""},
        {"route words", {0x4030'0030'0000'1001, 0x6030'0000'0000'0002}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.timers, describe(loadedTimers(portWith(c.words)))) << c.what;
}

TEST(HostTimers, OverridesReplaceTheLoadedTimersOfTheirNumbers) {
    const cardmodel::PortTable port = portWith({timerWord(1, 16), timerWord(2, 8)});
    struct Case {
        const char *what;
        const cardmodel::PortTable *port;
        std::vector<TimerPeriod> overrides;
        const char *timers;
    };
    // A null port is a card with no words loaded, so only the overrides remain.
    const std::vector<Case> cases = {
        {"loaded only", &port, {}, "1:16000 2:8000"},
        {"an override of a loaded timer and one of timer 0",
         &port,
         {{1, 1000}, {0, 500}},
         "1:1000 0:500 2:8000"},
        {"a timer given twice runs twice", &port, {{3, 700}, {3, 900}}, "3:700 3:900 1:16000 2:8000"},
        {"no words yet", nullptr, {{4, 250}}, "4:250"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.timers, describe(hostTimers(c.port, c.overrides))) << c.what;
}

} // namespace
} // namespace korvan::vcard
