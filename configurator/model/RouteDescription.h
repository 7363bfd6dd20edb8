#pragma once
// How messages and the route map name a route: its kind, a name a bench engineer can look for and, for
// the routes the configurator added, the card they serve.
#include "model/PathName.h"

#include <string>

namespace mwr {

class Route;

struct RouteDescription {
    // traffic | configuration | status report | memory-map response | clock synchronisation |
    // application
    std::string kind;
    std::string name;
    // For added routes, the card they serve ("EQUIPMENT.CARD"); empty for document routes.
    std::string addedFor;
};

// A route read from the document is named by its place there ("TRAFFIC_ROUTE #3"); a route
// the configurator added, by what it is for.
RouteDescription describeRoute(const Route& route);

// A route or card identifier as reports write it: "0x" and lower-case hexadecimal digits, at
// least 3 ("0x503", "0x1001").
std::string routeIdText(unsigned id);

} // namespace mwr
