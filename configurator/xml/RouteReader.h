#pragma once
// Reads one TRAFFIC_ROUTE element into a route object of the class its `type` names.
#include <memory>

namespace tinyxml2 {
class XMLElement;
}

namespace mwr {

class Route;

// KORVAN, FIBER_CHANNEL and MIL1553 give a plain Route; ETH, A664P7, DISCRET, ARINC825,
// ARINC429 and TSN their own classes; any other type throws "cannot find route type for ".
std::unique_ptr<Route> readRoute(const tinyxml2::XMLElement& element);

} // namespace mwr
