/*
 * Renders the route records of a System as text, one block per card in bench order, each headed by
 * its equipment, card name and korvan identifier. Each port prints one line per record:
 * identifier, route type, flags, and the output ports or "stop". Records are ordered by korvan
 * identifier, with ties broken by the route's position in system.routes. That way the text does
 * not depend on the order in which records were added. describeRouteRecords builds the position
 * map once and passes it to describePort for every port.
 */
#include "propagation/RouteRecordsView.h"

#include "model/Conversions.h"
#include "model/RouteKinds.h"
#include "model/System.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

namespace mwr {

namespace {

// Flags are joined as " [a,b]". Example: a configuration route that is also a memory-map response
// gives " [config,mm-response]", and a route with no flag gives an empty string.
std::string flagsOf(const Route& route) {
    std::vector<std::string> flags;
    if (route.isConfigRoute)
        flags.push_back("config");
    if (route.isMmResponseRoute)
        flags.push_back("mm-response");
    if (route.isStatusReportRoute)
        flags.push_back("status-report");
    if (route.isOverseerOrderRoute)
        flags.push_back("overseer-order");
    if (route.isOverseerStatusRoute)
        flags.push_back("overseer-status");
    if (const auto* tsn = dynamic_cast<const TsnRoute*>(&route)) {
        if (tsn->isTsnMasterToMastersRoute)
            flags.push_back("tsn-masters");
        if (tsn->isTsnMasterToPtpCardsRoute)
            flags.push_back("tsn-ptp-cards");
    }
    if (const auto* eth = dynamic_cast<const EthMotherRoute*>(&route))
        if (eth->isArpReturnRoute)
            flags.push_back("arp-return");
    std::string text;
    for (const std::string& flag : flags)
        text += (text.empty() ? " [" : ",") + flag;
    return text.empty() ? text : text + "]";
}

void describePort(std::ostringstream& out, const Port& port,
                  const std::unordered_map<const Route*, size_t>& routeOrder) {
    std::vector<const Port::RoutePorts*> records;
    for (const auto& record : port.routePorts)
        records.push_back(record.get());
    auto positionOf = [&routeOrder](const Route* route) {
        auto found = routeOrder.find(route);
        // A route missing from system.routes sorts after every listed one, since it takes the
        // position routeOrder.size().
        return found == routeOrder.end() ? routeOrder.size() : found->second;
    };
    // The stable sort keeps the port's own order among records with equal identifier and equal
    // position.
    std::stable_sort(records.begin(), records.end(),
                     [&positionOf](const Port::RoutePorts* a, const Port::RoutePorts* b) {
                         if (a->route->korvanId != b->route->korvanId)
                             return a->route->korvanId < b->route->korvanId;
                         return positionOf(a->route) < positionOf(b->route);
                     });
    for (const Port::RoutePorts* record : records) {
        const Route& route = *record->route;
        out << "  " << port.name << " " << hexUintToStrComment(route.korvanId) << " "
            << routeTypeText(route.type) << flagsOf(route) << " ->";
        // A record with no output port ends its route on this port and prints "stop".
        if (record->outputPorts.empty())
            out << " stop";
        for (const Port* output : record->outputPorts)
            out << " " << output->name;
        out << "\n";
    }
}
} // namespace

std::string describeRouteRecords(const System& system) {
    std::unordered_map<const Route*, size_t> routeOrder;
    for (size_t i = 0; i < system.routes.size(); ++i)
        routeOrder.emplace(system.routes[i].get(), i);
    std::ostringstream out;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards) {
            out << equipment->name << "/" << card->name << " id=" << hexUintToStrComment(card->korvanId)
                << "\n";
            for (const auto& port : card->ports)
                describePort(out, *port, routeOrder);
        }
    return out.str();
}

} // namespace mwr
