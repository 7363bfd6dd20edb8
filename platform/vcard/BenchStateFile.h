// The state file of a bench-mode virtual card: every card id's load state as in the
// single-card file, plus, for the ids bound to a bench card, its name and what became of the
// frames that reached it; bench cards no id is bound to yet are listed apart, by name.
#ifndef KORVAN_PLATFORM_BENCHSTATEFILE_H
#define KORVAN_PLATFORM_BENCHSTATEFILE_H

#include "vcard/BenchForwarding.h"
#include "vcard/BenchTopology.h"
#include "vcard/CardState.h"

#include <optional>
#include <string>
#include <vector>

namespace korvan::vcard {

// `cardStates[card]` (the card's load state under the id that reached it, at most one) and
// `traffic[card]`: by bench card, as the topology lists them. When two cards took frames of one
// id, the first in bench order is listed under it and the other apart.
std::string renderBenchStateJson(const std::vector<BenchState> &cardStates, const BenchTopology &topology,
                                 const std::vector<CardTraffic> &traffic);

} // namespace korvan::vcard

#endif
