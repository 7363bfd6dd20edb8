// PCI timers: a KorvanPCI card paces its cyclic applications with the five timers of its PCI
// port. Applications of the same period share a timer, so a card serves at most five periods.
#include "model/Card.h"
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/Exceptions.h"
#include "model/System.h"

#include <string>

namespace mwr {

namespace {
const char* const NO_PCI_PORT = "Error - No pci port declared in korvanPCI card";
const char* const TIMERS_FULL_BEGIN = "Error - All the timers are fit and the app ";
const char* const TIMERS_FULL_CARD = " on the card ";
const char* const TIMERS_FULL_END = " can't be initialized";

constexpr uint16_t FIRST_PCI_TIMER = 1;
constexpr uint16_t LAST_PCI_TIMER = 5;

// The first timer already running at the application's period, else the first free one
// (period 0), which takes that period. Periods the document gave stay and match the same way.
void assignPciTimer(Port& pciPort, Application& application, const Equipment& equipment, const Card& card) {
    for (uint16_t timer = FIRST_PCI_TIMER; timer <= LAST_PCI_TIMER; ++timer) {
        uint16_t& period = pciPort.timerPeriod[timer];
        if (period == 0)
            period = application.period;
        if (period == application.period) {
            application.timerNumber = timer;
            return;
        }
    }
    throw mwr_text_exception(TIMERS_FULL_BEGIN + application.name + TIMERS_FULL_CARD + equipment.name + "." +
                             card.name + TIMERS_FULL_END);
}
Port* pciPortOf(const Card& card) {
    Port* pciPort = card.firstPortOfType(e_port_type::PCI);
    if (pciPort == nullptr)
        throw mwr_text_exception(NO_PCI_PORT);
    return pciPort;
}
} // namespace

void System::computePciTimers() {
    for (const auto& equipment : equipments) {
        for (const auto& card : equipment->cards) {
            if (card->type != TYPE_CARD::KorvanPCI)
                continue;
            Port* pciPort = inContext([&] { return describe(*card); }, [&] { return pciPortOf(*card); });
            for (Application* application : card->applications)
                if (application->type != Application::OVERSEER && application->timerType == Application::PCI)
                    inContext([&] { return describe(*application); },
                              [&] { assignPciTimer(*pciPort, *application, *equipment, *card); });
        }
    }
}

} // namespace mwr
