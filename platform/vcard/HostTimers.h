// The timers a host card of the bench runs: those its loaded PCI port words start, and the
// ones the command line imposes on every host card.
#ifndef KORVAN_PLATFORM_HOSTTIMERS_H
#define KORVAN_PLATFORM_HOSTTIMERS_H

#include "cardmodel/CardTables.h"
#include "vcard/CardTimers.h"

#include <vector>

namespace korvan::vcard {

// Timers 1 to 5 as the PCI port's words give them, by number: a timer word holds its period
// in milliseconds (bits 32..47), 0 for a timer that does not run. Timer 0's word only enables
// it and gives no period. When a timer has several words, the last one loaded counts.
std::vector<TimerPeriod> loadedTimers(const cardmodel::PortTable &pciPort);

// The overrides as given, then the loaded timers of the numbers they leave free. `pciPort`
// is null while the card holds no words for its PCI port.
std::vector<TimerPeriod> hostTimers(const cardmodel::PortTable *pciPort,
                                    const std::vector<TimerPeriod> &overrides);

} // namespace korvan::vcard

#endif
