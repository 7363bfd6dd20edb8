// The words of one route-table entry: mapping, type, destination, frame length, dictionary.
#include "model/RouteKinds.h"
#include "tables/CardTableBuilder.h"
#include "tables/TableRules.h"

namespace mwr {

namespace {

using T = e_port_type;

const uint64_t CONFIG_TO_CARD_DESTINATION = 0xFFFFFFFEULL;

// A config route gives 0x04 with no output port and 0x01 otherwise, and status reports give 0x05.
// Other routes are chosen by type, with anything except KORVAN and A664P7 giving 0x08.
uint64_t routeKind(const Port::RoutePorts& record) {
    const Route& route = *record.route;
    if (route.isConfigRoute)
        return record.outputPorts.empty() ? 0x04 : 0x01;
    if (route.isStatusReportRoute)
        return 0x05;
    switch (route.type) {
    case RouteType::KORVAN:
        return 0x00;
    case RouteType::A664P7:
        return 0x10;
    default:
        return 0x08;
    }
}

bool hasPciTarget(const std::vector<Port*>& targeted) {
    for (const Port* port : targeted)
        if (port->type == T::PCI)
            return true;
    return false;
}

// Determinist parameters (BAG and jitter) of the routes that are policed.
uint64_t determinismFields(const Route& route, const Card& card) {
    if (const AfdxRoute* afdx = asAfdxRoute(route)) {
        // BAG goes from bit 16 with jitter below it. Bit 39 is added for end-system routes that
        // skip the sequence-number integrity check.
        uint64_t fields = (static_cast<uint64_t>(afdx->bag) << 16) + afdx->jitter;
        if (isEndSystemRoute(card, route) && !afdx->snIntegrityCheck)
            fields += 1ULL << 39;
        return fields;
    }
    const EthMotherRoute* eth = asEthRoute(route);
    // Non-determinist Ethernet routes and all other route types give 0, leaving these bits clear.
    if (eth && eth->isDeterminist)
        return (static_cast<uint64_t>(eth->bag) << 16) + eth->jitter;
    return 0;
}

// Ports that look routes up by identifier rather than by their dictionary key.
bool keysByKorvanId(const Port& port) {
    return is10G(port) || port.isBackbone || isOneOf(port.type, {T::ARM, T::PCI});
}

} // namespace

uint64_t CardTableBuilder::makePortMapping(uint16_t index, const Route& route) {
    // The stored index for the route identifier goes above bit 32 and the identifier fills the low
    // bits.
    return kindWord(0x4000 + index) + (static_cast<uint64_t>(storageIndex_[route.korvanId]) << 32) +
           route.korvanId;
}

uint64_t CardTableBuilder::makePortType(uint16_t index, const Port::RoutePorts& record,
                                        const Port& port) const {
    const Route& route = *record.route;
    const uint64_t method = getStorageMethod(route, card_);
    const AfdxRoute* afdx = asAfdxRoute(route);
    const EthMotherRoute* eth = asEthRoute(route);
    uint64_t target = 0;
    // Target is 1 when an AFDX or Ethernet route reaches a PCI port. Otherwise it is the AFDX
    // route's priority, 1 for non-determinist Ethernet, and 0 for the rest.
    if ((afdx || eth) && hasPciTarget(targetedPorts(port, record, card_)))
        target = 1;
    else if (afdx)
        target = afdx->priority;
    else if (eth && !eth->isDeterminist)
        target = 1;
    const bool backbone10G = port.isBackbone && is10G(port);
    // Backbone 10G ports carry no BAG or jitter fields.
    const uint64_t fields = backbone10G ? 0 : determinismFields(route, card_);
    // The route kind goes from bit 40, the storage method from 36, the target from 28, and the
    // determinism fields below them.
    return kindWord(0x5000 + index) + (routeKind(record) << 40) + (method << 36) + (target << 28) + fields;
}

uint64_t CardTableBuilder::makeDestinationTable(uint16_t index, const Port::RoutePorts& record,
                                                const Port& port) const {
    uint64_t word = kindWord(0x6000 + index);
    // A config route with no output port gets the fixed card destination value, and targeted port
    // bits are OR-ed on top.
    if (record.outputPorts.empty() && record.route->isConfigRoute)
        word += CONFIG_TO_CARD_DESTINATION;
    for (const Port* out : targetedPorts(port, record, card_))
        word |= 1ULL << (out->phyNum & 31);
    return word;
}

uint64_t CardTableBuilder::makeFrameLength(uint16_t index, const Route& route) const {
    // lmax is cut to 11 bits and placed from bit 16, with lmin in the low bits.
    return kindWord(0x3000 + index) + (static_cast<uint64_t>(route.lmax & 0x7FF) << 16) + route.lmin;
}

bool CardTableBuilder::hasFrameLengthEntry(const Port& port, const Route& route) const {
    // Backbone ports have the entry unless they are 10G, whatever the card or route type.
    if (port.isBackbone)
        return !is10G(port);
    return card_.type == TYPE_CARD::KorvanBS && !is10G(port) &&
           isOneOf(port.type, {T::KORVAN, T::ETH, T::A664P7, T::TSN}) &&
           (route.type == RouteType::KORVAN || route.type == RouteType::ETH || route.type == RouteType::TSN ||
            route.type == RouteType::A664P7);
}

uint64_t CardTableBuilder::makeDichoEntry(uint16_t index, const Route& route, const Port& port) const {
    // ARM, PCI, 10G and backbone ports are keyed by identifier. This matches getRoutePortsSorted,
    // which lets dictionary keys repeat on them.
    const uint64_t key = keysByKorvanId(port) ? route.korvanId : route.getDicoId();
    uint64_t flag = 0;
    if (!port.isBackbone && !is10G(port)) {
        // Flag 1 above bit 32 is set for Ethernet routes on KORVAN or ETH ports, and 3 for AFDX
        // routes on A664P7 ports. No flag is set on backbone or 10G ports.
        if (route.type == RouteType::ETH && isOneOf(port.type, {T::KORVAN, T::ETH}))
            flag = 1ULL << 32;
        else if (route.type == RouteType::A664P7 && port.type == T::A664P7)
            flag = 3ULL << 32;
    }
    return kindWord(0x2000 + index) + key + flag;
}

} // namespace mwr
