// PCI timers: the cyclic applications of a KorvanPCI card share the five timers of its PCI
// port, one per period.
#include "app_bench.h"

#include "model/Application.h"
#include "model/Card.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace mwr;
using namespace benchtest;

// Gives the timer number of each application on card P1 of H1, in the card's list order, separated
// by spaces. An application without a timer shows 0.
std::string timerNumbers(const System& system) {
    std::string text;
    for (Application* app : system.findEquipment("H1")->findCard("P1")->applications)
        text += (text.empty() ? "" : " ") + std::to_string(app->timerNumber);
    return text;
}

// Gives the periods of timers 1 to 5 of port PCI0 as decimal numbers, so 0x10 shows as 16. Slot 0
// is not shown, and 0 marks a timer left free.
std::string timerPeriods(const System& system) {
    const Port* pci = system.findEquipment("H1")->findCard("P1")->findPort("PCI0");
    std::string text;
    for (size_t timer = 1; timer <= 5; ++timer)
        text += (timer == 1 ? "" : " ") + std::to_string(pci->timerPeriod[timer]);
    return text;
}

// One application per period, named APP1, APP2, ... in document order.
std::vector<AppDraft> timedApps(const std::string& periods, const char* timerType) {
    std::istringstream words(periods);
    std::vector<AppDraft> apps;
    // Periods are read as whitespace-separated words and passed on as text. The name number is the
    // count so far plus one.
    for (std::string period; words >> period;)
        apps.push_back({"APP" + std::to_string(apps.size() + 1), "lynkwrApp", "H1.P1", period, timerType});
    return apps;
}

TEST(PciTimers, ApplicationsShareOneTimerPerPeriod) {
    struct Case {
        const char* name;
        const char* timerAttributes; // of the PCI port
        const char* periods;
        const char* timerType;
        const char* numbers;
        const char* timers; // periods of timers 1 to 5 afterwards
    };
    // Worked case: for 0x8 0x10 0x8, APP1 takes timer 1 at 8, APP2 takes timer 2 at 16, and APP3
    // finds 8 on timer 1. With timer1Period="16" given, 0x10 finds timer 1 and 0x8 goes to timer
    // 2.
    const std::vector<Case> cases = {
        {"same period, same timer", "", "0x8 0x10 0x8", "PCI", "1 2 1", "8 16 0 0 0"},
        {"a period the document gave is matched like an assigned one", "timer1Period=\"16\"", "0x8 0x10",
         "PCI", "2 1", "16 8 0 0 0"},
        {"period 0 takes the first free timer and leaves it free", "", "0x0 0x8", "PCI", "1 1", "8 0 0 0 0"},
        {"five periods fill the five timers", "", "0x1 0x2 0x4 0x8 0x10", "PCI", "1 2 3 4 5", "1 2 4 8 16"},
        {"processor-clock applications take no timer", "", "0x8 0x10", "CPU", "0 0", "0 0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto system =
            readBench(appBench(timedApps(c.periods, c.timerType), {}, pciPort(c.timerAttributes)));
        EXPECT_EQ(timerNumbers(*system), c.numbers);
        EXPECT_EQ(timerPeriods(*system), c.timers);
    }
}

// Six distinct periods need a sixth timer, so the error names APP6, the application that finds
// none.
TEST(PciTimers, SixthPeriodFindsNoTimer) {
    EXPECT_EQ(readFailure(appBench(timedApps("0x1 0x2 0x4 0x8 0x10 0x20", "PCI"))),
              "Error - All the timers are fit and the app APP6 on the card H1.P1 can't be "
              "initialized");
}

TEST(PciTimers, OverseerTakesNoTimer) {
    const auto system =
        readBench(appBench({{"SUP", "overseer", "H1.P1", "0x0"}, {"APP1", "lynkwrApp", "H1.P1", "0x4"}}));
    // The overseer gets number 0 and leaves every timer free, so APP1 still takes timer 1.
    EXPECT_EQ(timerNumbers(*system), "0 1");
    EXPECT_EQ(timerPeriods(*system), "4 0 0 0 0");
}

TEST(PciTimers, KorvanPciCardWithoutPciPortStopsTheRun) {
    // Even without any application on it.
    EXPECT_EQ(readFailure(appBench({}, {}, "")), "Error - No pci port declared in korvanPCI card");
}

} // namespace
