#pragma once
// How the route map names a route: its kind, a name a bench engineer can look for and, for
// the routes the configurator added, the card they serve.
#include <string>

namespace mwr {

class Route;
class PathName;

// "EQUIPMENT.CARD[.PORT]" as the bench document spells it; empty when all parts are empty.
std::string dottedName(const PathName& name);

struct RouteDescription {
    // traffic | configuration | status report | memory-map response | clock synchronisation |
    // application
    std::string kind;
    std::string name;
    // For added routes, the card they serve ("EQUIPMENT.CARD"); empty for document routes.
    std::string addedFor;
};

// A route read from the document, at position `documentPosition` (1-based) among them.
RouteDescription describeDocumentRoute(const Route& route, size_t documentPosition);
// A route the configurator added.
RouteDescription describeAddedRoute(const Route& route);

} // namespace mwr
