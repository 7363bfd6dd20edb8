// The three inputs of a check must describe one bench: the cards of the bench document,
// the cards and identifiers of the route map and the cards and pages of the KTB file.
#pragma once

#include "BenchDocument.h"
#include "RouteMap.h"
#include "cardmodel/CardTables.h"

#include <string>
#include <string_view>

namespace korvan::verify {

// Why the bench, the route map and the RAM configuration of the KTB text do not belong
// together, or empty when they do.
std::string disagreement(const Bench& bench, const RouteMap& map, const cardmodel::Configuration& ram,
                         std::string_view ktbText);

// Gives the bench's cards the ports the configurator adds to them (internal NIOS port,
// servitude port), as the route map lists them: configuration and memory-map response
// routes start or end there.
void addConfiguratorPorts(Bench& bench, const RouteMap& map);

} // namespace korvan::verify
