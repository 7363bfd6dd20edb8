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

// `idOfCard[card]` and `traffic[card]`: by bench card, as the topology lists them.
std::string renderBenchStateJson(const BenchState &load, const BenchTopology &topology,
                                 const std::vector<std::optional<uint32_t>> &idOfCard,
                                 const std::vector<CardTraffic> &traffic);

} // namespace korvan::vcard

#endif
