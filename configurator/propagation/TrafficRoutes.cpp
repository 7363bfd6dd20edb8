// Traffic routes: which cards each route targets, the return routes, and the propagation of
// a route from its transmitter along the paths to its receivers.
#include "model/Conversions.h"
#include "model/Describe.h"
#include "model/InContext.h"
#include "model/Exceptions.h"
#include "model/LogTracer.h"
#include "model/RouteKinds.h"
#include "model/System.h"
#include "propagation/LoadOrder.h"
#include "propagation/SearchIndex.h"
#include "propagation/StepLookups.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace mwr {

namespace {
const char* const TARGET_NO_CARD = "Error addTargetRoutesToCards no card found ";
const char* const ARP_BROADCAST = "Error : Arp with broadcast ip";
const char* const PROPAGATE_NO_CARD = "Error propagate_route no card found for the given route ";
const char* const PROPAGATE_NO_PORT = "Error propagate_route no port found for the given route ";
const char* const LINKED_NO_CARD = "Error propagate_route2 no card found for the given route ";
const char* const LINKED_NO_PORT = "Error propagate_route2 no port found for the given route ";
const char* const NO_INIT_PORT = "ERROR - no init port was found for the config route";
const char* const NO_EXIT_ROUTE = "ERROR - No exit route from the entry point was found, please "
                                  "connect the card to another equipment";
const char* const NO_PATH = "ERROR - no path found for trafic route ";
const char* const NO_CABLE_ONE = " has no cable: no PORTS_LINK names it";
const char* const NO_CABLE_MANY = " have no cable: no PORTS_LINK names them";
const char* const THE_PORT = "the port ";
const char* const THE_PORTS = "the ports ";
const char* const THE_RECEIVER_PORT = "the receiver port ";
const char* const NAME_SEPARATOR = ", ";
const char* const PROPAGATE_TRACE = " ------------------- Propagate Route ";
const char* const TRACE_END = " ------------------- ";
const char* const TSN_SPECIAL_LABEL = "Tsn Special";
const char* const TRANSMITTER_TRACE = " Transmitter ";
const char* const CONFIG_LOCAL_TRACE = " +addport CONFIG:";
const char* const PATH_COUNT_TRACE = " number of paths : ";
const char* const PATH_SIZE_TRACE = " curPath Size : ";

// The static_casts to EthMotherRoute in addReciprocityRoutes rely on both checks: the type tag
// alone does not guarantee the dynamic type.
bool isEthernetRoute(const Route& route) {
    return route.type == RouteType::ETH && dynamic_cast<const EthMotherRoute*>(&route) != nullptr;
}

// Example: a UDP route without ARP and without the explicit flag gets no return route.
bool needsEthernetReturn(const EthMotherRoute& route) {
    return route.tcpSupport || (route.udpSupport && route.arpSupport) || route.generateReturnRoute;
}

// The return route of an Ethernet route towards one of its receivers.
std::unique_ptr<Route> ethernetReturnRoute(const EthMotherRoute& route, const PathName& receiver,
                                           RouteIdPool& ids) {
    std::unique_ptr<EthMotherRoute> back = route.RevertClone(ids);
    // The clone is pointed back: it leaves from the receiver and targets only the original
    // transmitter.
    back->transmitter = receiver;
    back->receivers = {route.transmitter};
    if (route.arpSupport) {
        back->isArpReturnRoute = true;
        // The broadcast check is made on the return route's addresses, after RevertClone, and only
        // for ARP routes.
        if (isBroadcastIp(back->ipSrc, back->ipMaskSrc) || isBroadcastIp(back->ipDst, back->ipMaskDst))
            throw mwr_text_exception(ARP_BROADCAST);
    }
    return back;
}

// Only storage method 1 uses the configured buffer count; any other method counts as a single
// buffer.
uint32_t buffersOf(const Route& route) { return route.storageMethod == 1 ? route.nbBuffers : 1; }

// An equivalent Ethernet route absorbs the return route's protocols, buffers and frame size.
void mergeEthernetReturn(EthMotherRoute& existing, const EthMotherRoute& back) {
    existing.arpSupport = existing.arpSupport || back.arpSupport;
    existing.tcpSupport = existing.tcpSupport || back.tcpSupport;
    existing.udpSupport = existing.udpSupport || back.udpSupport;
    existing.icmpSupport = existing.icmpSupport || back.icmpSupport;
    // Example: existing with method 0 and nbBuffers 8, return route with method 1 and 4 buffers
    // gives max(1, 4) = 4; existing keeps its own storage method.
    if (existing.storageMethod == 1 || back.storageMethod == 1)
        existing.nbBuffers = std::max(buffersOf(existing), buffersOf(back));
    existing.frameSize = std::max(existing.frameSize, back.frameSize);
}

bool isOverseerRoute(const Route& route) { return route.isOverseerOrderRoute || route.isOverseerStatusRoute; }

// A port a frame leaves or enters the card by, as opposed to the card's own processor ports.
bool isCablePort(const Port& port) {
    return port.type != e_port_type::PCI && port.type != e_port_type::ARM && port.type != e_port_type::NIOS &&
           port.type != e_port_type::SERVITUDE;
}

// "the port A has no cable ..." for the ports named, or an empty text when there is none.
std::string noCableCause(const char* one, const std::vector<std::string>& ports) {
    // Example: {"A", "B"} gives "the ports A, B have no cable: no PORTS_LINK names them"; a single
    // name uses the caller's own prefix and the singular ending.
    if (ports.empty())
        return std::string();
    std::string names;
    for (const std::string& port : ports)
        names += (names.empty() ? "" : NAME_SEPARATOR) + port;
    return (ports.size() == 1 ? one : THE_PORTS) + names + (ports.size() == 1 ? NO_CABLE_ONE : NO_CABLE_MANY);
}

bool isExcluded(const Port& port, std::initializer_list<e_port_type> types) {
    return std::find(types.begin(), types.end(), port.type) != types.end();
}

} // namespace

void System::addTargetRoutesToCards() {
    // A receiver whose card is missing throws; two receivers on the same card add the route to it
    // twice.
    for (const auto& route : routes)
        for (const PathName& receiver : route->receivers)
            cardNamed(*this, receiver, TARGET_NO_CARD)->targetRoutes.push_back(route.get());
}

void System::addReciprocityRoutes() {
    // Return routes are gathered first and only added after the scan, so the loop over routes
    // never meets a route it created itself.
    std::vector<std::unique_ptr<Route>> created;
    for (const auto& route : routes) {
        if (isEthernetRoute(*route)) {
            const auto& ethernet = static_cast<const EthMotherRoute&>(*route);
            if (!needsEthernetReturn(ethernet))
                continue;
            for (const PathName& receiver : route->receivers)
                created.push_back(
                    inContext([&] { return describe(*this, *route); },
                              [&] { return ethernetReturnRoute(ethernet, receiver, run().routeIds); }));
        } else if (route->generateReturnRoute) {
            for (const PathName& receiver : route->receivers) {
                std::unique_ptr<Route> back = route->Clone(run().routeIds);
                back->transmitter = receiver;
                back->receivers = {route->transmitter};
                created.push_back(std::move(back));
            }
        }
    }
    // routes.size() is reread on each pass, so each return route is compared with every route
    // present at that moment.
    for (auto& back : created) {
        bool absorbed = false;
        for (size_t i = 0; i < routes.size() && !absorbed; ++i) {
            Route& existing = *routes[i];
            // An Ethernet pair that existing finds equivalent is merged; otherwise the return
            // route is dropped, with no merge, when it finds existing equivalent.
            if (isEthernetRoute(existing) && isEthernetRoute(*back) && existing.isEquivalent(*back)) {
                mergeEthernetReturn(static_cast<EthMotherRoute&>(existing),
                                    static_cast<const EthMotherRoute&>(*back));
                absorbed = true;
            } else if (back->isEquivalent(existing)) {
                absorbed = true;
            }
        }
        // Only a return route matching no existing route becomes a route of its own.
        if (!absorbed)
            addRoute(std::move(back));
    }
}

namespace {
// The propagation of one route from its transmitting card: start ports, path search towards
// each receiver, filter and recording.
class RoutePropagation {
public:
    RoutePropagation(System& propagating, Route& propagated) : system(propagating), route(propagated) {}

    void run() {
        const PathName& transmitter = route.transmitter;
        equipment = system.findEquipment(transmitter.equipment);
        // The transmitter's card must exist even for generated routes; only the port may be
        // missing.
        card = cardNamed(system, transmitter, PROPAGATE_NO_CARD);
        Port* own = card->findPort(transmitter.port);
        // Configuration, overseer and special TSN routes may name a transmitter with no port of
        // its own and are then started from the card's other ports.
        const bool generated =
            route.isConfigRoute || isOverseerRoute(route) || System::isSpecialTsnRoute(&route);
        if (own == nullptr && !generated)
            throw mwr_text_exception(PROPAGATE_NO_PORT + transmitter.asString());
        trace(own);
        cardName = cardLevelName(*equipment, *card);
        // The transmitter's own port, when present, is always the first start port.
        if (own != nullptr) {
            own->isUsedAsOutput = true;
            starts.push_back(own);
        }
        if (generated) {
            // A generated route whose first receiver is the transmitter or its card never leaves
            // the card: it is delivered inside and no path search runs.
            if (isDeliveredLocally()) {
                deliverLocally();
                return;
            }
            // Processor ports are excluded, so a generated route leaves by the card's cable ports
            // after its own port.
            addStartPorts({e_port_type::SERVITUDE, e_port_type::ARM, e_port_type::PCI});
        } else if (own != nullptr) {
            // A PCI card sending from its PCI port, or a non-PCI card sending from its ARM port,
            // also leaves by its other cable ports; any other own port is the only start.
            if (card->type == TYPE_CARD::KorvanPCI && own->type == e_port_type::PCI)
                addStartPorts({e_port_type::SERVITUDE, e_port_type::ARM, e_port_type::PCI});
            else if (card->type != TYPE_CARD::KorvanPCI && own->type == e_port_type::ARM)
                addStartPorts(
                    {e_port_type::SERVITUDE, e_port_type::ARM, e_port_type::NIOS, e_port_type::PCI});
        }
        // Reached empty only for a generated route with no own port whose card has no port outside
        // the excluded types.
        if (starts.empty())
            throw mwr_text_exception(NO_EXIT_ROUTE);
        for (Port* start : starts) {
            fromStartPort(start);
            // A configuration route stops at the first start port that recorded it; other routes
            // try every start port.
            if (configRecorded)
                break;
        }
        recordConfigurationOutOfOrder();
        // No start port had a link to search from and no receiver was the transmitter itself, so
        // the route could not leave the card; the cause lists the start cable ports without
        // linkedPort.
        if (!searched && !ownPathsBuilt)
            throwWithCause(NO_EXIT_ROUTE, noCableCause(THE_PORT, uncabledStarts()));
        // Only the last search result is tested, and only when nothing at all was recorded; a
        // filtered-out path also clears it.
        if (!recorded && !lastSearchSucceeded)
            throwWithCause(NO_PATH + std::to_string(route.korvanId),
                           noCableCause(THE_RECEIVER_PORT, uncabledReceivers()));
    }

private:
    [[noreturn]] static void throwWithCause(const std::string& message, const std::string& cause) {
        mwr_text_exception error(message);
        error.cause = cause;
        throw error;
    }

    // Processor ports are left out: a missing cable is only reported for ports a frame leaves the
    // card by.
    std::vector<std::string> uncabledStarts() const {
        std::vector<std::string> names;
        for (const Port* start : starts)
            if (isCablePort(*start) && start->linkedPort == nullptr)
                names.push_back(dottedName(PathName(equipment->name, card->name, start->name)));
        return names;
    }

    // Receiver ports of devices outside the bench that no link reaches: a bench card hands
    // a frame to its own port from inside, a device only takes it from its cable.
    std::vector<std::string> uncabledReceivers() const {
        std::vector<std::string> names;
        for (const PathName& receiver : route.receivers) {
            const Equipment* owner = system.findEquipmentOrNull(receiver.equipment);
            const Card* target = owner != nullptr ? owner->findCard(receiver.card) : nullptr;
            // Unknown equipments or cards, bench cards and receivers whose port does not exist are
            // never reported.
            if (target == nullptr || target->isBenchCard())
                continue;
            const Port* port = target->findPort(receiver.port);
            if (port != nullptr && port->linkedPort == nullptr)
                names.push_back(dottedName(receiver));
        }
        return names;
    }

    void trace(const Port* own) const {
        if (!system.log().isVerbose())
            return;
        std::cout << PROPAGATE_TRACE
                  << (System::isSpecialTsnRoute(&route) ? std::string(TSN_SPECIAL_LABEL)
                                                        : std::to_string(route.korvanId))
                  << TRACE_END << "\n";
        std::cout << TRANSMITTER_TRACE
                  << PathName(equipment->name, card->name, own != nullptr ? own->name : "").asString()
                  << "\n";
    }

    // Only the first receiver decides; a route with no receiver is never delivered locally.
    bool isDeliveredLocally() const {
        if (route.receivers.empty())
            return false;
        const PathName& first = route.receivers.front();
        return first == route.transmitter || first == cardName;
    }

    void deliverLocally() {
        // The first PCI port in card order takes the route; a card without one cannot deliver
        // locally.
        Port* pci = card->firstPortOfType(e_port_type::PCI);
        if (pci == nullptr)
            throw mwr_text_exception(NO_INIT_PORT);
        pci->addRoute(&route);
        Hop local{pci, nullptr};
        // An overseer route also leaves by that PCI port, so the one-hop path both enters and
        // exits it.
        if (isOverseerRoute(route)) {
            pci->addOutputPort(&route, pci);
            local.out = pci;
        }
        system.recordedPaths.push_back({&route, nullptr, {local}});
        if (system.log().isVerbose())
            std::cout << CONFIG_LOCAL_TRACE << cardName.asString() << "\n";
    }

    void addStartPorts(std::initializer_list<e_port_type> excluded) {
        // Start ports are appended in card order after the own port.
        for (const auto& port : card->ports)
            if (!isExcluded(*port, excluded))
                starts.push_back(port.get());
    }

    // Hops inside the transmitting card before the frame leaves by `start`.
    Path startPrefix(Port* start) const {
        Path prefix;
        Port* internal = nullptr;
        // The first PCI or ARM port in card order stands for the inside of the card; without one
        // the prefix is empty.
        for (const auto& port : card->ports)
            if (port->type == e_port_type::PCI || port->type == e_port_type::ARM) {
                internal = port.get();
                break;
            }
        if (internal == nullptr)
            return prefix;
        // Example: ports [PCI p0, KORVAN k1 linked], a producer application and start k1 give the
        // prefix {p0,p0},{p0,k1}; an ARM internal port skips the first hop.
        if (!route.producerAppName.empty() && internal->type != e_port_type::ARM)
            prefix.push_back({internal, internal});
        if (start != internal && start->linkedPort != nullptr)
            prefix.push_back({internal, start});
        for (const Hop& hop : prefix)
            system.logAddPort(hop, cardName);
        return prefix;
    }

    // The far end of the start port's first link, or null when it has none.
    const SearchIndex::Peer* linkOf(const Port* start) {
        const SearchIndex::Peer* peer = system.searchIndex().peerOf(start);
        // A far end whose name has no port part counts as no link.
        if (peer == nullptr || peer->name.port.empty())
            return nullptr;
        return peer;
    }

    Port* linkedPortOf(const SearchIndex::Peer& peer) const {
        // Resolves by name, not by the peer's cached pointers, so a missing card or port throws
        // the propagate_route2 messages instead of yielding null.
        Card* linkedCard = cardNamed(system, peer.name, LINKED_NO_CARD);
        return portNamed(*linkedCard, peer.name, LINKED_NO_PORT);
    }

    void fromStartPort(Port* start) {
        // The prefix is built once per start port and shared by every receiver's search.
        const Path prefix = startPrefix(start);
        for (const PathName& receiver : route.receivers) {
            PathList found;
            if (receiver != route.transmitter) {
                const SearchIndex::Peer* peer = linkOf(start);
                // A start port without a link gives no paths for this receiver; it is skipped
                // silently and run reports the case.
                if (peer == nullptr)
                    continue;
                Port* entry = linkedPortOf(*peer);
                // The transmitting card is passed as already visited, so no path re-enters it.
                lastSearchSucceeded = system.findPaths(route, peer->equipment, peer->card, entry, receiver,
                                                       prefix, {cardName}, found);
                searched = true;
            } else {
                found = ownPortPaths(start);
                ownPathsBuilt = true;
            }
            record(found);
        }
    }

    // A route received by its own transmitting port: delivered inside the card, and looped
    // back through the link. A PCI card without PCI port has no inside delivery path.
    PathList ownPortPaths(Port* start) const {
        PathList paths;
        Port* pci = card->firstPortOfType(e_port_type::PCI);
        // A non-PCI card delivers on its start port; a PCI card delivers on its PCI port, or gets
        // no inside path when it has none.
        if (card->type != TYPE_CARD::KorvanPCI)
            paths.push_back({{start, start}});
        else if (pci != nullptr)
            paths.push_back({{pci, pci}});
        const SearchIndex::Peer* peer = system.searchIndex().peerOf(start);
        // Example: a non-PCI card with no PCI port and a linked start gives {{start,start}} and
        // {{far,far}}.
        if (peer != nullptr && !peer->name.port.empty()) {
            Path loop;
            if (pci != nullptr) {
                loop.push_back({pci, start});
                loop.push_back({start, pci});
            }
            Port* far = linkedPortOf(*peer);
            loop.push_back({far, far});
            paths.push_back(loop);
        }
        return paths;
    }

    void record(const PathList& found) {
        PathList kept;
        system.removeWrongPaths(found, route, kept);
        // Any path the filter removes counts as a failed search, even when others remain.
        if (kept.size() < found.size())
            lastSearchSucceeded = false;
        if (system.log().isVerbose())
            std::cout << PATH_COUNT_TRACE << found.size() << "\n";
        if (kept.empty())
            return;
        const size_t shortest = fewestHops(kept);
        if (shortest == 0)
            return;
        // A configuration route is recorded along one path; other routes along every kept path,
        // not only the shortest.
        if (route.isConfigRoute) {
            recordConfiguration(kept, shortest);
            return;
        }
        for (const Path& path : kept)
            recordPath(path);
    }

    void recordPath(const Path& path) {
        if (system.log().isVerbose())
            std::cout << PATH_SIZE_TRACE << path.size() << "\n";
        system.propagatePath(path, route);
        recorded = true;
    }

    // A configuration is recorded along one shortest path, the first found, unless that one
    // crosses a card loaded after the card configured: then along the shortest that crosses
    // none, from this start port or a later one. When no start port has such a path, the
    // first choice stands (recordConfigurationOutOfOrder).
    void recordConfiguration(const PathList& kept, size_t shortest) {
        // kept is non-empty and shortest comes from it, so a path of that length always exists
        // here.
        const Path* chosen = &*std::find_if(kept.begin(), kept.end(),
                                            [&](const Path& path) { return path.size() == shortest; });
        const Card* target = configuredCard(system, route);
        const SearchIndex& index = system.searchIndex();
        // Without a configured card the first shortest path is recorded as is.
        if (target != nullptr && firstCardLoadedLater(*chosen, *card, *target, index) != nullptr) {
            const Path* inOrder = shortestPathInLoadOrder(kept, *card, *target, index);
            if (inOrder == nullptr) {
                // Only the first out-of-order choice over all start ports and receivers is kept;
                // returning leaves configRecorded false so run tries the next start port.
                if (!outOfOrder)
                    outOfOrder = *chosen;
                return;
            }
            chosen = inOrder;
        }
        recordPath(*chosen);
        configRecorded = true;
    }

    void recordConfigurationOutOfOrder() {
        // Called once after every start port: records the fallback only when no in-order
        // configuration was found.
        if (configRecorded || !outOfOrder)
            return;
        recordPath(*outOfOrder);
        configRecorded = true;
    }

    System& system;
    Route& route;
    Equipment* equipment = nullptr;
    Card* card = nullptr;
    PathName cardName;
    std::vector<Port*> starts;
    // searched and ownPathsBuilt tell whether any receiver had a way out; lastSearchSucceeded
    // holds only the latest result; recorded and configRecorded tell whether a path was written.
    bool searched = false;
    bool ownPathsBuilt = false;
    bool lastSearchSucceeded = false;
    bool recorded = false;
    bool configRecorded = false;
    // The first configuration path found that crosses a card loaded later, kept in case no
    // start port offers one in load order.
    std::optional<Path> outOfOrder;
};
} // namespace

// A fresh propagation object per call, so no state passes from one route to the next.
void System::propagate_route(Route& route) { RoutePropagation(*this, route).run(); }

} // namespace mwr
