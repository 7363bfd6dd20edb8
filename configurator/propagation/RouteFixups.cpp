// What is derived from the propagated routes: AFDX addresses, the redundant AFDX pairs of PCI
// cards, the MAC addresses of Ethernet ports and the end-system marks of cards.
#include "model/Describe.h"
#include "model/Exceptions.h"
#include "model/InContext.h"
#include "model/PortKinds.h"
#include "model/RouteKinds.h"
#include "model/System.h"
#include "propagation/StepLookups.h"

#include <algorithm>

namespace mwr {

namespace {
// These three messages are passed to cardNamed and portNamed, or thrown by setAfdxAddresses. The
// no-source message gets the transmitter's name appended.
const char* const AFDX_NO_CARD = "Error getMacForAfdxRoutes no card found ";
const char* const AFDX_NO_PORT = "Error getMacForAfdxRoutes no port found ";
const char* const AFDX_NO_SOURCE = "Error getMacForAfdxRoutes no afdx port source for the afdx route start";
const char* const REDUNDANT_NO_PCI = "Error RedundantAFDXRoutesOnPciCard no pci port found on the card ";
const char* const REDUNDANT_ODD =
    "Error RedundantAFDXRoutesOnPciCard the number of afdx redundant routes is odd ";
const char* const REDUNDANT_TWO_APPS = "Error redundant routes can only have one app for the two "
                                       "routes, the second route can't have application as well.";

// A source address is this base plus the port fields combined in afdxSourceMac. A destination
// address is the other base plus the route's VL number.
constexpr uint64_t AFDX_MAC_SRC_BASE = 0x020000000000ULL;
constexpr uint64_t AFDX_MAC_DST_BASE = 0x030000000000ULL;

// The type tag is checked before the cast. Callers skip any route for which these return nullptr.
AfdxRoute* asAfdx(Route& route) {
    return route.type == RouteType::A664P7 ? dynamic_cast<AfdxRoute*>(&route) : nullptr;
}

EthMotherRoute* asEthernet(Route& route) {
    return route.type == RouteType::ETH ? dynamic_cast<EthMotherRoute*>(&route) : nullptr;
}

// The AFDX port a route leaves its PCI port by, as recorded on that port.
Port* afdxExitOf(const Port& pci, const Route& route) {
    // Only the record holding this exact route is searched, compared by pointer. The first A664P7
    // output in that record wins, and nullptr means the PCI port stays the source.
    for (const auto& record : pci.routePorts)
        if (record->route == &route)
            for (Port* out : record->outputPorts)
                if (out->type == e_port_type::A664P7)
                    return out;
    return nullptr;
}

// Example: networkId 1, sideId 0, locationId 2 and interFaceId 9 give base + 0x10000 + 0x200 +
// (288 % 256 = 0x20). The last term wraps modulo 256.
uint64_t afdxSourceMac(const AfdxPort& port) {
    return AFDX_MAC_SRC_BASE + port.networkId * 0x10000ULL + port.sideId * 0x2000ULL +
           port.locationId * 0x100ULL + ((port.interFaceId * 32U) % 256U);
}

// One redundant record of a PCI card and where the pairing left it.
struct RedundantRecord {
    // UNPAIRED means not yet visited. KEPT means the record survives and carries the pair's
    // outputs. MERGED means the route is removed from the card.
    enum State { UNPAIRED, KEPT, MERGED };
    Port::RoutePorts* record;
    State state = UNPAIRED;
};

// Records come only from pciRedundantRecords or networkRedundantRecords, and both keep only routes
// for which asAfdx succeeded.
AfdxRoute& afdxOf(const RedundantRecord& entry) { return static_cast<AfdxRoute&>(*entry.record->route); }

// Redundant routes go in pairs, so an odd count leaves one without a partner. The step then throws
// instead of pairing partially.
void checkEven(const std::vector<RedundantRecord>& records) {
    if (records.size() % 2 != 0)
        throw mwr_text_exception(REDUNDANT_ODD);
}

// Records are taken in korvanId order. A redundant record counts when it leaves by two or more
// ports, or by a single port that is not PCI. A record with no output, or whose only output is
// PCI, stays out of the pairing.
std::vector<RedundantRecord> pciRedundantRecords(const Port& pci) {
    std::vector<RedundantRecord> selected;
    for (Port::RoutePorts* record : pci.getRoutePortsSortedByKorvanId()) {
        const AfdxRoute* afdx = asAfdx(*record->route);
        if (afdx == nullptr || !afdx->redundantVL)
            continue;
        const auto& outs = record->outputPorts;
        if (outs.size() >= 2 || (outs.size() == 1 && outs.front()->type != e_port_type::PCI))
            selected.push_back({record});
    }
    return selected;
}

// On the PCI port the two routes of a pair become one: the route of the producing
// application stays, with the output ports of both.
void pairOnPciPort(Port& pci, std::vector<RedundantRecord>& records) {
    // Each unvisited record becomes KEPT. Any unpaired record of another route on the same VL then
    // joins it. The record without a producing application is MERGED into the other, and if both
    // produce, the step throws.
    for (RedundantRecord& a : records) {
        if (a.state != RedundantRecord::UNPAIRED)
            continue;
        a.state = RedundantRecord::KEPT;
        for (RedundantRecord& b : records) {
            if (b.state != RedundantRecord::UNPAIRED || b.record->route == a.record->route ||
                afdxOf(b).vlNum != afdxOf(a).vlNum)
                continue;
            const bool bProduces = !b.record->route->producerAppName.empty();
            const bool aProduces = !a.record->route->producerAppName.empty();
            if (!bProduces) {
                b.state = RedundantRecord::MERGED;
                // A copy of the list is iterated, so the loop never walks a vector that
                // addOutputPort is appending to.
                for (Port* out : std::vector<Port*>(b.record->outputPorts))
                    pci.addOutputPort(a.record->route, out);
            } else if (!aProduces) {
                b.state = RedundantRecord::KEPT;
                a.state = RedundantRecord::MERGED;
                for (Port* out : std::vector<Port*>(a.record->outputPorts))
                    pci.addOutputPort(b.record->route, out);
            } else {
                throw mwr_text_exception(REDUNDANT_TWO_APPS);
            }
        }
    }
}

// Every port except PCI and servitude ports is scanned, each in korvanId order. Only routes with
// both redundancyManagement and redundantVL set are kept.
std::vector<RedundantRecord> networkRedundantRecords(const Card& card) {
    std::vector<RedundantRecord> selected;
    for (const auto& port : card.ports) {
        if (port->type == e_port_type::PCI || port->type == e_port_type::SERVITUDE)
            continue;
        for (Port::RoutePorts* record : port->getRoutePortsSortedByKorvanId()) {
            const AfdxRoute* afdx = asAfdx(*record->route);
            if (afdx != nullptr && afdx->redundancyManagement && afdx->redundantVL)
                selected.push_back({record});
        }
    }
    return selected;
}

// On the network side the first record of each pair is kept.
void pairOnNetworkPorts(std::vector<RedundantRecord>& records) {
    // Unlike the PCI side, the merged record hands over no output ports. Records of the same route
    // on other ports are not paired with it and are each kept in turn.
    for (RedundantRecord& a : records) {
        if (a.state != RedundantRecord::UNPAIRED)
            continue;
        a.state = RedundantRecord::KEPT;
        for (RedundantRecord& b : records)
            if (b.state == RedundantRecord::UNPAIRED && b.record->route != a.record->route &&
                afdxOf(b).vlNum == afdxOf(a).vlNum)
                b.state = RedundantRecord::MERGED;
    }
}

// ARM ports count as non-network here, although networkRedundantRecords does scan them.
bool isNetworkPort(const Port& port) {
    return port.type != e_port_type::SERVITUDE && port.type != e_port_type::ARM &&
           port.type != e_port_type::PCI;
}

// Compares record pointers, not routes. A port holding a different record of the same route still
// counts as not holding this one.
bool holdsRecord(const Port& port, const Port::RoutePorts* record) {
    return std::any_of(
        port.routePorts.begin(), port.routePorts.end(),
        [record](const std::unique_ptr<Port::RoutePorts>& held) { return held.get() == record; });
}

// A kept route leaves from every network port of the card by its record's output ports;
// the merged route disappears from the card.
void spreadKeptRoutes(Card& card, const std::vector<RedundantRecord>& records) {
    // Each kept route is added to every network port that lacks this record, with the kept
    // record's outputs. addRoute does nothing where the port already has a record for the route,
    // and the outputs then go into that record.
    for (const RedundantRecord& entry : records) {
        if (entry.state != RedundantRecord::KEPT)
            continue;
        Route* route = entry.record->route;
        const std::vector<Port*> outs = entry.record->outputPorts;
        for (const auto& port : card.ports) {
            if (!isNetworkPort(*port) || holdsRecord(*port, entry.record))
                continue;
            port->addRoute(route);
            for (Port* out : outs)
                port->addOutputPort(route, out);
        }
    }
    // Merged routes are collected only after spreading and are then removed from every port of the
    // card, PCI and servitude ports included.
    std::vector<const Route*> merged;
    for (const RedundantRecord& entry : records)
        if (entry.state == RedundantRecord::MERGED)
            merged.push_back(entry.record->route);
    for (const Route* route : merged)
        for (const auto& port : card.ports)
            port->removeRoute(route);
}

// The transmitter port is the source, or its recorded AFDX exit when it is a PCI port. An A664P7
// source sets the source address. An EXTERN source leaves it unset, and any other kind throws.
// Example: VL 0x12 gives a destination of the destination base + 0x12.
void setAfdxAddresses(const System& system, AfdxRoute& route) {
    const PathName& transmitter = route.transmitter;
    const Card* card = cardNamed(system, transmitter, AFDX_NO_CARD);
    Port* source = portNamed(*card, transmitter, AFDX_NO_PORT);
    if (source->type == e_port_type::PCI)
        if (Port* exit = afdxExitOf(*source, route))
            source = exit;
    if (source->type == e_port_type::A664P7) {
        const auto* afdxPort = dynamic_cast<const AfdxPort*>(source);
        // Addresses already marked as set are left as they are.
        if (!route.macSrcSet && afdxPort != nullptr) {
            route.macSrcSet = true;
            route.macSrc = afdxSourceMac(*afdxPort);
        }
    } else if (source->type != e_port_type::EXTERN) {
        throw mwr_text_exception(AFDX_NO_SOURCE + transmitter.asString());
    }
    if (!route.macDstSet) {
        route.macDstSet = true;
        route.macDst = AFDX_MAC_DST_BASE + route.vlNum;
    }
}

// The PCI side is paired and its merged routes are removed before the network records are read. An
// odd count on either side throws before that side changes.
void fixRedundantRoutesOfCard(const Equipment& equipment, Card& card) {
    Port* pci = card.firstPortOfType(e_port_type::PCI);
    if (pci == nullptr)
        throw mwr_text_exception(REDUNDANT_NO_PCI + equipment.name + "." + card.name);
    std::vector<RedundantRecord> pciSide = pciRedundantRecords(*pci);
    checkEven(pciSide);
    pairOnPciPort(*pci, pciSide);
    for (const RedundantRecord& entry : pciSide)
        if (entry.state == RedundantRecord::MERGED)
            pci->removeRoute(entry.record->route);
    std::vector<RedundantRecord> networkSide = networkRedundantRecords(card);
    checkEven(networkSide);
    pairOnNetworkPorts(networkSide);
    spreadKeptRoutes(card, networkSide);
}
} // namespace

// Each AFDX route is handled in route order. A failure is reported in the context of that route's
// description.
void System::getMacForAfdxRoutes() {
    for (const auto& owned : routes)
        if (AfdxRoute* route = asAfdx(*owned))
            inContext([&] { return describe(*this, *route); }, [&] { setAfdxAddresses(*this, *route); });
}

// Only KorvanPCI cards are processed. Such a card without a PCI port throws.
void System::fixRedundantAFDXRoutesOnPciCard() {
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            if (card->type == TYPE_CARD::KorvanPCI)
                inContext([&] { return describe(*card); },
                          [&] { fixRedundantRoutesOfCard(*equipment, *card); });
}

// Receiver ports are written first and transmitter ports second. A port that both receives one
// route and sends another ends with the source address, and among several routes the last one in
// route order wins. Only EthernetPorts of type ETH change.
void System::setMacAddrPortByRoute() {
    for (const auto& owned : routes)
        if (const EthMotherRoute* route = asEthernet(*owned))
            for (const PathName& receiver : route->receivers)
                if (auto* port = dynamic_cast<EthernetPort*>(getPortForPathname(receiver)))
                    if (port->type == e_port_type::ETH)
                        port->macAddress = route->macDst;
    for (const auto& owned : routes)
        if (const EthMotherRoute* route = asEthernet(*owned))
            if (auto* port = dynamic_cast<EthernetPort*>(getPortForPathname(route->transmitter)))
                if (port->type == e_port_type::ETH)
                    port->macAddress = route->macSrc;
}

// Only traffic routes count here. Their transmitter and every receiver card are marked as end
// systems, and each card lists a route once even when it appears as several ends.
void System::computeEndSystem() {
    for (const auto& owned : routes) {
        Route* route = owned.get();
        if (route->isConfigRoute || route->isStatusReportRoute || route->isMmResponseRoute ||
            route->isOverseerOrderRoute || route->isOverseerStatusRoute)
            continue;
        std::vector<PathName> ends{route->transmitter};
        ends.insert(ends.end(), route->receivers.begin(), route->receivers.end());
        for (const PathName& end : ends) {
            Card* card = getCardForPathName(end);
            card->isEndSystem = true;
            if (std::find(card->endSystemRoutes.begin(), card->endSystemRoutes.end(), route) ==
                card->endSystemRoutes.end())
                card->endSystemRoutes.push_back(route);
        }
    }
}

} // namespace mwr
