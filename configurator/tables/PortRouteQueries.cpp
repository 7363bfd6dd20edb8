// What a port's route records say about where routes leave the card and who sends them.
#include "model/Card.h"
#include "model/Exceptions.h"
#include "model/Port.h"
#include "model/RouteKinds.h"
#include "model/System.h"
#include "tables/TableRules.h"

#include <algorithm>
#include <set>

namespace mwr {

namespace {

const char* const NO_ROUTE_FOR_PORT_MESSAGE = "getConsummerEntity :  no route for the associated port";

bool carriesOverseerRoute(const Port& port) {
    return std::any_of(port.routePorts.begin(), port.routePorts.end(), [](const auto& record) {
        return record->route->isOverseerOrderRoute || record->route->isOverseerStatusRoute;
    });
}

// On the PCI port an AFDX route goes to the network through the card's AFDX ports, which
// the PCI AFDX tables describe; only overseer traffic loops back to the host.
bool leavesPciPort(const Route& route, const Port& out) {
    if (route.type != RouteType::A664P7)
        return true;
    if (out.type == e_port_type::A664P7)
        return false;
    if (out.type == e_port_type::PCI)
        return carriesOverseerRoute(out);
    return true;
}

// A cyclic application reads its data from the card's memory rather than from the PCI port.
bool leavesNetworkPort(const Route& route, const Port& out, const Card& card) {
    return !(out.type == e_port_type::PCI && !route.consumerAppNames.empty() &&
             isTargetOfCyclicApp(card, route));
}

template <typename Value, typename Address>
std::vector<Value> sourceAddresses(const Port& port, Address address) {
    std::set<Value> addresses;
    for (const auto& record : port.routePorts) {
        const Route& route = *record->route;
        if ((route.type != RouteType::ETH && route.type != RouteType::TSN) ||
            System::isSpecialTsnRoute(&route))
            continue;
        if (const auto* eth = dynamic_cast<const EthMotherRoute*>(&route))
            addresses.insert(address(*eth));
    }
    return {addresses.begin(), addresses.end()};
}

} // namespace

std::vector<Port*> targetedPorts(const Port& port, const Port::RoutePorts& record, const Card& card) {
    std::vector<Port*> targeted;
    for (Port* out : record.outputPorts) {
        const bool leaves = port.type == e_port_type::PCI ? leavesPciPort(*record.route, *out)
                                                          : leavesNetworkPort(*record.route, *out, card);
        if (leaves)
            targeted.push_back(out);
    }
    return targeted;
}

std::vector<Port*> Port::getTargetedPorts(const RoutePorts& record, const Card& card) const {
    const bool ownRecord = std::any_of(routePorts.begin(), routePorts.end(),
                                       [&](const auto& own) { return own.get() == &record; });
    if (!ownRecord)
        throw mwr_generate_exception(NO_ROUTE_FOR_PORT_MESSAGE);
    return targetedPorts(*this, record, card);
}

std::vector<uint32_t> Port::getIpSrcSorted() const {
    return sourceAddresses<uint32_t>(*this, [](const EthMotherRoute& eth) { return eth.ipSrc; });
}

std::vector<uint64_t> Port::getMacSrcSorted() const {
    return sourceAddresses<uint64_t>(*this, [](const EthMotherRoute& eth) { return eth.macSrc; });
}

} // namespace mwr
