/*
 * Gathers the warnings of a configured System about how its ports are used. Servitude warnings are
 * given only when some route carries memory-map responses; each KorvanLS or KorvanBS card whose
 * servitude port is of a non-internal kind then gets one. Receiver warnings look at routes taken
 * from the document that are not configuration, status, memory-map or overseer routes. A receiver
 * that names a port is flagged when portCarries rejects that port's kind for the route's type.
 * portCarries accepts any internal port kind and otherwise defers to ownKind.
 */
#include "propagation/PortUseCheck.h"

#include "model/Describe.h"
#include "model/System.h"

#include <algorithm>

namespace mwr {

namespace {
const char* const SERVITUDE_REUSED = "Warning : the port ";
const char* const SERVITUDE_REUSED_END =
    " has the physical number 4 and also serves as its card's servitude port: the card's "
    "memory-map responses to the entry point leave from it";
const char* const RECEIVER_KIND = "Warning : the route ";
const char* const RECEIVER_KIND_MIDDLE = " carries ";
const char* const RECEIVER_KIND_PORT = " frames to the receiver port ";
const char* const RECEIVER_KIND_END = ", whose kind does not carry them";
const char* const OF_KIND = " (";
const char* const KIND_END = ")";

// These kinds carry every route type in portCarries. A servitude port of one of these kinds raises
// no warning.
bool isInternalKind(e_port_type type) {
    return type == e_port_type::KORVAN || type == e_port_type::PCI || type == e_port_type::ARM ||
           type == e_port_type::EXTERN || type == e_port_type::NIOS || type == e_port_type::SERVITUDE;
}

// Uses the port's name from the document when it has one, and otherwise the dotted path name the
// system computes for it.
std::string portText(const System& system, const Port& port) {
    return port.place.known() ? port.place.name : dottedName(system.getPathnameForPort(&port));
}

bool hasMmResponseRoute(const System& system) {
    return std::any_of(system.routes.begin(), system.routes.end(),
                       [](const std::unique_ptr<Route>& route) { return route->isMmResponseRoute; });
}

void addServitudeWarnings(const System& system, std::vector<BenchWarning>& warnings) {
    // With no memory-map response route nothing leaves by a servitude port, so no servitude
    // warning is given at all.
    if (!hasMmResponseRoute(system))
        return;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards) {
            if (card->type != TYPE_CARD::KorvanLS && card->type != TYPE_CARD::KorvanBS)
                continue;
            const Port* servitude = card->findServitudePort();
            // A card without a servitude port, or whose servitude port is of an internal kind, is
            // skipped.
            if (servitude == nullptr || isInternalKind(servitude->type))
                continue;
            warnings.push_back({SERVITUDE_REUSED + portText(system, *servitude) + OF_KIND +
                                    portTypeText(servitude->type) + KIND_END + SERVITUDE_REUSED_END,
                                describe(*servitude)});
        }
}

// The warning message prints place.name, so only routes with a known place qualify, and no
// generated kind of route is checked.
bool isDocumentTrafficRoute(const Route& route) {
    return route.place.known() && !route.isConfigRoute && !route.isStatusReportRoute &&
           !route.isMmResponseRoute && !route.isOverseerOrderRoute && !route.isOverseerStatusRoute;
}

void addReceiverWarnings(const System& system, std::vector<BenchWarning>& warnings) {
    for (const auto& route : system.routes) {
        if (!isDocumentTrafficRoute(*route))
            continue;
        for (const PathName& receiver : route->receivers) {
            // A receiver that names only a card has no port kind to check.
            if (receiver.port.empty())
                continue;
            const Card* card = system.getCardForPathName(receiver);
            const Port* port = card->findPort(receiver.port);
            // A receiver port that is not found on its card is skipped silently rather than warned
            // about.
            if (port == nullptr || portCarries(port->type, route->type))
                continue;
            warnings.push_back({RECEIVER_KIND + route->place.name + RECEIVER_KIND_MIDDLE +
                                    routeTypeText(route->type) + RECEIVER_KIND_PORT +
                                    portText(system, *port) + OF_KIND + portTypeText(port->type) + KIND_END +
                                    RECEIVER_KIND_END,
                                describe(system, *route)});
        }
    }
}

// The port kind whose own frames are of that route type.
bool ownKind(e_port_type port, RouteType route) {
    // Ethernet and AFDX routes each accept both port kinds. A korvan route is carried by every
    // port kind.
    switch (route) {
    case RouteType::ETH:
    case RouteType::A664P7:
        return port == e_port_type::ETH || port == e_port_type::A664P7;
    case RouteType::TSN:
        return port == e_port_type::TSN;
    case RouteType::DISCRET:
        return port == e_port_type::DISCRET;
    case RouteType::FIBER_CHANNEL:
        return port == e_port_type::FIBER_CHANNEL;
    case RouteType::MIL1553:
        return port == e_port_type::MIL1553;
    case RouteType::ARINC825:
        return port == e_port_type::ARINC825;
    case RouteType::ARINC429:
        return port == e_port_type::ARINC429;
    case RouteType::KORVAN:
        return true;
    }
    // Reached only for a route type outside the listed cases. Such a route is then carried only by
    // internal ports.
    return false;
}
} // namespace

// Example: a DISCRET route to an ETH port. ETH is not internal and ownKind gives false, so the
// result is false and addReceiverWarnings warns.
bool portCarries(e_port_type port, RouteType route) { return isInternalKind(port) || ownKind(port, route); }

// Servitude warnings are appended first and receiver warnings after them, into one vector.
std::vector<BenchWarning> portUseWarnings(const System& system) {
    std::vector<BenchWarning> warnings;
    addServitudeWarnings(system, warnings);
    addReceiverWarnings(system, warnings);
    return warnings;
}

} // namespace mwr
