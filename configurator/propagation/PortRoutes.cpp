// The route records of a port: which routes cross it and the ports they leave the card by.
#include "model/Exceptions.h"
#include "model/Port.h"
#include "model/Route.h"
#include "model/RouteKinds.h"

#include <algorithm>

namespace mwr {

namespace {
const char* const NO_ROUTE_ON_PORT = "route does not exist for this port";

// Special TSN routes of one kind share a record on every port they cross.
bool sameSpecialTsnKind(const Route& added, const Route& recorded) {
    if (added.type != RouteType::TSN || recorded.type != RouteType::TSN)
        return false;
    const auto* a = dynamic_cast<const TsnRoute*>(&added);
    const auto* b = dynamic_cast<const TsnRoute*>(&recorded);
    if (a == nullptr || b == nullptr)
        return false;
    return (a->isTsnMasterToMastersRoute && b->isTsnMasterToMastersRoute) ||
           (a->isTsnMasterToPtpCardsRoute && b->isTsnMasterToPtpCardsRoute);
}

// Only the added route's flag is tested first: an ordinary route never joins the record of
// the memory-map responses.
bool sharesRecord(const Route& added, const Route& recorded) {
    return &added == &recorded || sameSpecialTsnKind(added, recorded) ||
           (added.isMmResponseRoute && recorded.isMmResponseRoute);
}
} // namespace

bool Port::canPropagateTo(const Port* other) const {
    if (restrictivePorts.empty())
        return true;
    if (other->type == e_port_type::NIOS || other->type == e_port_type::SERVITUDE)
        return true;
    return std::find(restrictivePorts.begin(), restrictivePorts.end(), other->name) != restrictivePorts.end();
}

// A route that has its own record never matched an older one when it was added, so its own
// record is the first match; looking for it from the newest end is the quick way, as a route
// being propagated is usually the latest one recorded on the port.
Port::RoutePorts* Port::findRoutePorts(const Route* route) const {
    for (auto record = routePorts.rbegin(); record != routePorts.rend(); ++record)
        if ((*record)->route == route)
            return record->get();
    if (!route->isMmResponseRoute && route->type != RouteType::TSN)
        return nullptr;
    for (const auto& record : routePorts)
        if (sharesRecord(*route, *record->route))
            return record.get();
    return nullptr;
}

void Port::addRoute(Route* route) {
    if (findRoutePorts(route) != nullptr)
        return;
    auto record = std::make_unique<RoutePorts>();
    record->route = route;
    routePorts.push_back(std::move(record));
    hasRoutes = true;
}

void Port::addOutputPort(Route* route, Port* out) {
    RoutePorts* record = findRoutePorts(route);
    if (record == nullptr)
        throw mwr_text_exception(NO_ROUTE_ON_PORT);
    if (std::find(record->outputPorts.begin(), record->outputPorts.end(), out) == record->outputPorts.end())
        record->outputPorts.push_back(out);
    out->isUsedAsOutput = true;
}

void Port::removeRoute(const Route* route) {
    routePorts.erase(
        std::remove_if(routePorts.begin(), routePorts.end(),
                       [route](const std::unique_ptr<RoutePorts>& record) { return record->route == route; }),
        routePorts.end());
}

} // namespace mwr
