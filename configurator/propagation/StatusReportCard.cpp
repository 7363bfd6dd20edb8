// The status report is emitted by the card itself, not received on a port: the card keeps
// its own record of the route and of the ports the report leaves by.
#include "model/Card.h"
#include "model/Exceptions.h"

#include <algorithm>

namespace mwr {

namespace {
const char* const NO_SR_ROUTE = "route does not exist for this port";
} // namespace

void Card::addSRRoute(Route* route) {
    for (const RouteCard& record : routeCards)
        if (record.route == route)
            return;
    routeCards.push_back(RouteCard{route, {}});
}

void Card::addOutputPortForSRRoute(Route* route, Port* port) {
    for (RouteCard& record : routeCards) {
        if (record.route != route)
            continue;
        if (std::find(record.outputPorts.begin(), record.outputPorts.end(), port) == record.outputPorts.end())
            record.outputPorts.push_back(port);
        port->isUsedAsOutput = true;
        return;
    }
    throw mwr_generate_exception(NO_SR_ROUTE);
}

} // namespace mwr
