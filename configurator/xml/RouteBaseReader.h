#pragma once
// The part of a TRAFFIC_ROUTE element that every route kind reads first: identifiers, sizes,
// storage, receivers, determinist parameters, messages and consumers.
namespace tinyxml2 {
class XMLElement;
}

namespace mwr {

class Route;

// A missing element throws "cannot construct route".
void readRouteBase(Route& route, const tinyxml2::XMLElement* element);

// Unless the document gave lmax, lmax is the frame size capped at the route kind's limit.
void capLmaxToFrameSize(Route& route, unsigned limit);

} // namespace mwr
