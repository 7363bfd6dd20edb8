/*
 * Answers questions that the table generators share about a card's routes and ports. A route is
 * cast to its ETH or AFDX form only after its type tag matches, and membership in the card's
 * target and end-system lists is tested by address. The functions also work out whether the card
 * queues or samples a route, and find route records across the card's ports. Each function only
 * reads the card, port and route it is given and keeps no state between calls.
 */
#include "tables/TableRules.h"

#include "model/Application.h"
#include "model/Exceptions.h"
#include "model/RouteKinds.h"

#include <algorithm>
#include <map>

namespace mwr {

namespace {

const char* const BAD_STORAGE_METHOD_DETAIL = "Error - Bad case found";
const char* const BAD_STORAGE_METHOD_TITLE = "Don't know what storage method fill with the value given";

template <typename T> bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

const EthMotherRoute* asEthRoute(const Route& route) {
    return route.type == RouteType::ETH ? dynamic_cast<const EthMotherRoute*>(&route) : nullptr;
}

const AfdxRoute* asAfdxRoute(const Route& route) {
    return route.type == RouteType::A664P7 ? dynamic_cast<const AfdxRoute*>(&route) : nullptr;
}

bool isOwnConfigRoute(const Card& card, const Route& route) {
    return route.isConfigRoute && route.korvanId == card.korvanId;
}

bool isTargetRoute(const Card& card, const Route& route) {
    // The card's lists hold non-const Route pointers, so the const is cast away only to compare
    // addresses.
    return contains(card.targetRoutes, const_cast<Route*>(&route));
}

bool isEndSystemRoute(const Card& card, const Route& route) {
    return contains(card.endSystemRoutes, const_cast<Route*>(&route));
}

bool isA664P7EndSystem(const Card& card) {
    // An empty end-system list gives false.
    return std::any_of(card.endSystemRoutes.begin(), card.endSystemRoutes.end(),
                       [](const Route* route) { return route->type == RouteType::A664P7; });
}

bool isTargetOfCyclicApp(const Card& card, const Route& route) {
    return std::any_of(card.applications.begin(), card.applications.end(), [&](const Application* app) {
        // Only applications that are not notified count, and only when their name is among the
        // route's consumer names.
        return !app->isNotified && contains(route.consumerAppNames, app->name);
    });
}

// A configuration route is always sampled (0), whatever its storageMethod, and a card that is not
// an end system always queues (1). Otherwise storageMethod 0 queues unless the card is a target, 1
// always queues, 2 queues only on a target, 3 always samples, and any other value throws. For
// example, storageMethod 2 on a target end system gives 1.
uint32_t getStorageMethod(const Route& route, bool isEndSystem, bool isTarget) {
    if (route.isConfigRoute)
        return 0;
    if (!isEndSystem)
        return 1;
    switch (route.storageMethod) {
    case 0:
        return isTarget ? 0 : 1;
    case 1:
        return 1;
    case 2:
        return isTarget ? 1 : 0;
    case 3:
        return 0;
    default:
        throw mwr_read_exception(BAD_STORAGE_METHOD_DETAIL, BAD_STORAGE_METHOD_TITLE);
    }
}

uint32_t getStorageMethod(const Route& route, const Card& card) {
    return getStorageMethod(route, card.isEndSystem, isTargetRoute(card, route));
}

std::vector<const Port::RoutePorts*> getRoutesByKorvanId(const Card& card) {
    // emplace ignores an identifier already present, so the first port's record wins, and the map
    // yields ascending identifiers. Port A with 5 and 7 and port B with 5 and 6 give A5, B6, A7.
    std::map<uint16_t, const Port::RoutePorts*> first;
    for (const auto& port : card.ports)
        for (const Port::RoutePorts* record : port->getRoutePortsSortedByKorvanId())
            first.emplace(record->route->korvanId, record);
    std::vector<const Port::RoutePorts*> records;
    for (const auto& entry : first)
        records.push_back(entry.second);
    return records;
}

PortRecord getRoutePortByPortOut(const Card& card, const Route& route, const Port& out) {
    for (const auto& port : card.ports)
        for (const auto& record : port->routePorts)
            if (record->route == &route && contains(record->outputPorts, const_cast<Port*>(&out)))
                return {port.get(), record.get()};
    // Both pointers are null when no port forwards the route to out.
    return {};
}

bool isTransmittingRouteType(const Card& card, const Port& port, RouteType type) {
    // The scan includes port's own records, so a port forwarding to itself counts.
    for (const auto& other : card.ports)
        for (const auto& record : other->routePorts)
            if (record->route->type == type && contains(record->outputPorts, const_cast<Port*>(&port)))
                return true;
    return false;
}

bool isOneOf(e_port_type type, std::initializer_list<e_port_type> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool is10G(const Port& port) { return port.speed == PortSpeed::SPEED_10G; }

} // namespace mwr
