// Path search: every loop-free path of a route from a card to its destination, the filter on
// the kinds of traffic each hop can carry, and the recording of a chosen path in the ports.
#include "model/Exceptions.h"
#include "model/LogTracer.h"
#include "model/RouteKinds.h"
#include "model/System.h"
#include "propagation/PathSearch.h"
#include "propagation/SearchIndex.h"

#include <iostream>

namespace mwr {

namespace {
const char* const FINDPATH_NO_CARD = "Error findpath no card found for the given route ";
const char* const FINDPATH_NO_PORT = "Error findpath no port found for the given route ";
const char* const CONFIG_END_TRACE = " +addport CONFIG:";
const char* const ADD_PORT_TRACE = " +addport :";
const char* const STATUS_REPORT_CARD_TRACE = " + Status report card add ";
const char* const FINAL_STOP_TRACE = " FINAL STOP";

// Ports by which a special TSN route may enter a card.
bool acceptsSpecialTsn(const Port& port) {
    // A special TSN route may only enter a card by a PTP-active TSN port, a korvan port or an
    // extern port.
    return (port.type == e_port_type::TSN && port.ptpActive) || port.type == e_port_type::KORVAN ||
           port.type == e_port_type::EXTERN;
}

// The depth-first search of findPaths. The current path and the visited cards are shared by
// the whole search and restored on the way back, which is the same as giving every branch its
// own copies.
class PathFinder {
public:
    // The route's kind flags are copied once. The destination card is resolved here, and stays
    // null when the equipment or card is unknown; `useful` and `goals` come from the index for
    // that card.
    PathFinder(System& searched, const SearchIndex& searchIndex, const Route& route, const PathName& target,
               PathList& paths, const ExitFilter* exitFilter = nullptr)
        : system(searched), index(searchIndex), destination(target), found(paths), acceptsExit(exitFilter),
          isConfig(route.isConfigRoute),
          isOverseer(route.isOverseerOrderRoute || route.isOverseerStatusRoute),
          isSpecialTsn(System::isSpecialTsnRoute(&route)) {
        Equipment* equipment = system.findEquipmentOrNull(destination.equipment);
        destinationCard = equipment != nullptr ? equipment->findCard(destination.card) : nullptr;
        useful = &index.usefulEntries(destinationCard);
        goals = &index.goalCards(destinationCard);
    }

    // Only card-level names, with an empty port, mark a card as visited; names of cards outside
    // the model are ignored.
    std::vector<char> visitedFlags(const std::vector<PathName>& visited) const {
        std::vector<char> flags(index.cardCount(), 0);
        for (const PathName& name : visited) {
            Equipment* equipment = system.findEquipmentOrNull(name.equipment);
            Card* card = equipment != nullptr ? equipment->findCard(name.card) : nullptr;
            if (card != nullptr && name.port.empty())
                flags[index.cardIndex(card)] = 1;
        }
        return flags;
    }

    // A card outside the index or already on the current path ends the branch. The card is marked
    // visited only while its own ports are being tried, which keeps every path loop-free.
    bool search(Equipment* equipment, Card* card, Port* in, Path& current, std::vector<char>& visited) {
        const size_t position = index.cardIndex(card);
        if (position == SearchIndex::NO_POSITION || visited[position])
            return false;
        const bool atDestinationCard = card == destinationCard;
        if (atDestinationCard && destination.port.empty()) {
            // Config, overseer and special TSN routes aimed at the whole card may end here; an
            // outcome of -1 lets the search continue through the card.
            int outcome = endOnDestinationCard(equipment, card, in, current);
            if (outcome >= 0)
                return outcome == 1;
        }
        if (atDestinationCard && in->name == destination.port) {
            // The hops added here stay in `current`; explore's resize trims them when the search
            // returns to it.
            enterCardProcessor(card, in, current);
            found.push_back(current);
            return true;
        }
        visited[position] = 1;
        bool result =
            directPass(equipment, card, in, current) || explore(equipment, card, in, current, visited);
        visited[position] = 0;
        return result;
    }

private:
    // 1 found, 0 dead end, -1 the search goes on through the card.
    int endOnDestinationCard(Equipment* equipment, Card* card, Port* in, Path& current) {
        if (isConfig) {
            // A configuration route ends on the card with a hop that has no `out`.
            current.push_back({in, nullptr});
            found.push_back(current);
            if (system.log().isVerbose())
                std::cout << CONFIG_END_TRACE << PathName(equipment->name, card->name, "").asString()
                          << "    " << in->name << "\n";
            return 1;
        }
        // An overseer route ends on a KorvanPCI card at its processor: in → PCI, then PCI → PCI. A
        // card with no PCI port still ends the path, without these hops.
        if (isOverseer && card->type == TYPE_CARD::KorvanPCI) {
            if (Port* pci = card->firstPortOfType(e_port_type::PCI)) {
                current.push_back({in, pci});
                current.push_back({pci, pci});
            }
            found.push_back(current);
            return 1;
        }
        if (isSpecialTsn) {
            // A special TSN route ends on the card, adding no hop of its own, but only if it
            // entered by an accepted port.
            if (!acceptsSpecialTsn(*in))
                return 0;
            found.push_back(current);
            return 1;
        }
        return -1;
    }

    // The frame entering by `in` is handed to the card's processor, if it has one.
    static void enterCardProcessor(Card* card, Port* in, Path& current) {
        // A KorvanPCI card takes two hops, in → PCI then PCI → PCI. Another card takes in → its
        // first ARM port, and a card with neither adds nothing.
        if (card->type == TYPE_CARD::KorvanPCI) {
            if (Port* pci = card->firstPortOfType(e_port_type::PCI)) {
                current.push_back({in, pci});
                current.push_back({pci, pci});
            }
        } else if (Port* arm = card->firstPortOfType(e_port_type::ARM)) {
            current.push_back({in, arm});
        }
    }

    bool isDestination(const SearchIndex::Peer& peer) const {
        // With a known destination card the pointer and port name must match. Otherwise names are
        // compared, so a destination outside the model can still match a peer.
        if (destinationCard != nullptr)
            return peer.card == destinationCard && peer.name.port == destination.port;
        return peer.name == destination;
    }

    const SearchIndex::Peer& resolved(const SearchIndex::Peer& peer) const {
        if (peer.equipment == nullptr)
            system.findEquipment(peer.name.equipment);
        // A link whose far end has no card or port in the model stops the search, naming that end.
        if (peer.card == nullptr)
            throw mwr_text_exception(FINDPATH_NO_CARD + peer.name.asString());
        if (peer.port == nullptr)
            throw mwr_text_exception(FINDPATH_NO_PORT + peer.name.asString());
        return peer;
    }

    // The destination is on this card or just behind one of its links: the search ends here
    // without looking for longer ways round.
    bool directPass(Equipment*, Card* card, Port* in, Path& current) {
        // Ports are tried in card order and the first that matches wins. A port named like `in` is
        // skipped, so a frame never turns back on its own port.
        for (const auto& portOwner : card->ports) {
            Port* out = portOwner.get();
            if (!in->canPropagateTo(out) || out->name == in->name)
                continue;
            if (card == destinationCard && out->name == destination.port) {
                current.push_back({in, out});
                // A PCI exit also gets the processor hop PCI → PCI, matching enterCardProcessor.
                if (out->type == e_port_type::PCI)
                    current.push_back({out, out});
                found.push_back(current);
                return true;
            }
            const SearchIndex::Peer* peer = index.peerOf(out);
            // The destination is just behind this link. The exit hop is added, then the next
            // card's processor hops, without visiting that card.
            if (peer != nullptr && isDestination(*peer)) {
                const SearchIndex::Peer& next = resolved(*peer);
                current.push_back({in, out});
                enterCardProcessor(next.card, next.port, current);
                found.push_back(current);
                return true;
            }
        }
        return false;
    }

    bool followsBackbone(const Card* card, const Port* out, const Card* next) const {
        // Non-korvan exits, and links touching an Extern card, are always followed. A backbone
        // korvan port is followed only when linked. Any other korvan link needs a KorvanPCI card
        // on one side.
        if (out->type != e_port_type::KORVAN || card->type == TYPE_CARD::Extern ||
            next->type == TYPE_CARD::Extern)
            return true;
        if (out->isBackbone)
            return out->linkedPort != nullptr;
        return card->type == TYPE_CARD::KorvanPCI || next->type == TYPE_CARD::KorvanPCI;
    }

    // Branches that cannot end at the destination are left out; they would find nothing.
    bool mayLeadTo(const SearchIndex::Peer& next, const std::vector<char>& visited) const {
        const size_t card = index.cardIndex(next.card);
        // Prunes the branch unless the next card is unvisited, its entry port can still lead to
        // the destination, and the index says a goal card stays reachable around the visited ones.
        return !visited[card] && (*useful)[index.portIndex(next.port)] &&
               index.canStillReach(card, visited, *goals);
    }

    bool explore(Equipment* equipment, Card* card, Port* in, Path& current, std::vector<char>& visited) {
        bool result = false;
        const size_t depth = current.size();
        for (const auto& portOwner : card->ports) {
            Port* out = portOwner.get();
            if (!in->canPropagateTo(out))
                continue;
            const SearchIndex::Peer* linked = index.peerOf(out);
            if (linked == nullptr)
                continue;
            const SearchIndex::Peer& next = resolved(*linked);
            if (!followsBackbone(card, out, next.card))
                continue;
            // Only bench cards get hops and face the exit filter; other cards are crossed without
            // leaving a hop.
            if (card->isBenchCard()) {
                if (acceptsExit != nullptr && !(*acceptsExit)(*out))
                    continue;
                current.push_back({in, out});
                if (system.log().isVerbose())
                    system.logAddPort(current.back(), PathName(equipment->name, card->name, ""));
            }
            if ((!isSpecialTsn || acceptsSpecialTsn(*next.port)) && mayLeadTo(next, visited) &&
                search(next.equipment, next.card, next.port, current, visited))
                result = true;
            // Drops the hops this port added, with anything deeper, before the next port is tried.
            current.resize(depth);
        }
        return result;
    }

    System& system;
    const SearchIndex& index;
    const PathName& destination;
    PathList& found;
    const ExitFilter* acceptsExit;
    const bool isConfig;
    const bool isOverseer;
    const bool isSpecialTsn;
    Card* destinationCard = nullptr;
    // Entry ports from which the destination can still be reached: other branches hold no path.
    const std::vector<char>* useful = nullptr;
    // Cards where the search may end: the destination, its neighbours, cards with bad links.
    const std::vector<char>* goals = nullptr;
};

bool isAny(e_port_type type, std::initializer_list<e_port_type> types) {
    for (e_port_type candidate : types)
        if (type == candidate)
            return true;
    return false;
}

bool isAny(RouteType type, std::initializer_list<RouteType> types) {
    for (RouteType candidate : types)
        if (type == candidate)
            return true;
    return false;
}

// Whether a card can forward a route of kind `t` from a port of type `a` to one of type `b`;
// the first rule that applies decides.
bool isHopCompatible(e_port_type a, e_port_type b, RouteType t) {
    using P = e_port_type;
    using R = RouteType;
    // Rules are tried in order. For example, a=TSN, b=ETH, t=TSN skips the first two rules; at the
    // TSN rule t is not KORVAN and b is neither KORVAN nor TSN, so the hop is refused.
    if (a == P::PCI)
        return true;
    if (isAny(b, {P::ARM, P::PCI, P::EXTERN}) || isAny(a, {P::KORVAN, P::EXTERN, P::ARM}))
        return true;
    if (a == P::TSN)
        return t == R::KORVAN || (isAny(b, {P::KORVAN, P::TSN}) && t == R::TSN);
    if (isAny(a, {P::ETH, P::A664P7}) && isAny(b, {P::KORVAN, P::ETH, P::A664P7, P::NIOS}) && t == R::KORVAN)
        return true;
    // Serial and discrete kinds only cross to their own kind or to korvan ports.
    struct SameKind {
        P port;
        R route;
    };
    static const SameKind sameKinds[] = {
        {P::MIL1553, R::MIL1553},   {P::DISCRET, R::DISCRET},   {P::FIBER_CHANNEL, R::FIBER_CHANNEL},
        {P::ARINC825, R::ARINC825}, {P::ARINC429, R::ARINC429},
    };
    // A port type in this table decides alone. For example, MIL1553 → KORVAN with a MIL1553 route
    // is allowed, but MIL1553 → ETH is not.
    for (const SameKind& kind : sameKinds)
        if (a == kind.port)
            return isAny(b, {kind.port, P::KORVAN}) && isAny(t, {R::KORVAN, kind.route});
    if (a == P::ETH)
        return isAny(b, {P::KORVAN, P::ETH, P::A664P7}) && isAny(t, {R::KORVAN, R::ETH});
    if (a == P::A664P7)
        return isAny(b, {P::KORVAN, P::ETH, P::A664P7}) && isAny(t, {R::KORVAN, R::A664P7});
    // Any other source type, such as NIOS or SERVITUDE, forwards nothing.
    return false;
}

bool isPathCompatible(const Path& path, RouteType type) {
    for (const Hop& hop : path)
        if (hop.in != nullptr && hop.out != nullptr && !isHopCompatible(hop.in->type, hop.out->type, type))
            return false;
    return true;
}
} // namespace

bool System::isSpecialTsnRoute(const Route* route) {
    // A null route or a non-TSN type is never special, and the cast guards a TSN-typed route of
    // another class.
    if (route == nullptr || route->type != RouteType::TSN)
        return false;
    const auto* tsn = dynamic_cast<const TsnRoute*>(route);
    return tsn != nullptr && tsn->isSpecial();
}

const SearchIndex& System::searchIndex() {
    // The cached index is rebuilt when absent or when it no longer matches the system; setupLinks
    // drops it after linking.
    if (!d_searchIndex || !d_searchIndex->matches(*this))
        d_searchIndex = std::make_shared<SearchIndex>(*this);
    return *d_searchIndex;
}

bool System::findPaths(Route& route, Equipment* equipment, Card* card, Port* port,
                       const PathName& destination, Path current, std::vector<PathName> visited,
                       PathList& found) {
    // `current` and `visited` arrive by value, so the search extends copies and leaves the
    // caller's data untouched.
    PathFinder finder(*this, searchIndex(), route, destination, found);
    std::vector<char> visitedCards = finder.visitedFlags(visited);
    return finder.search(equipment, card, port, current, visitedCards);
}

bool findPathsLeavingBy(System& system, Route& route, Equipment* equipment, Card* card, Port* port,
                        const PathName& destination, const Path& current,
                        const std::vector<PathName>& visited, PathList& found,
                        const ExitFilter& acceptsExit) {
    PathFinder finder(system, system.searchIndex(), route, destination, found, &acceptsExit);
    std::vector<char> visitedCards = finder.visitedFlags(visited);
    // The search appends to and trims the path it is given, so the const `current` is copied
    // first.
    Path path = current;
    return finder.search(equipment, card, port, path, visitedCards);
}

// `kept` is appended to and never cleared. Paths come in by value and compatible ones are moved
// across.
void System::removeWrongPaths(PathList paths, Route& route, PathList& kept) const {
    for (Path& path : paths)
        if (isPathCompatible(path, route.type))
            kept.push_back(std::move(path));
}

void System::propagatePath(const Path& path, Route& route, Card* card) {
    const bool verbose = log().isVerbose();
    // The path is recorded for later checks such as the load-order warnings; the card is stored
    // only for status-report routes.
    recordedPaths.push_back({&route, route.isStatusReportRoute ? card : nullptr, path});
    for (const Hop& hop : path) {
        // A hop with `in` registers the route on that port and, when the hop has an `out`, maps it
        // there. A hop without `in` goes to the card only for status reports, and is otherwise
        // skipped with no trace.
        if (hop.in != nullptr) {
            if (verbose)
                std::cout << " +" << hop.in->name;
            hop.in->addRoute(&route);
            if (hop.out != nullptr)
                hop.in->addOutputPort(&route, hop.out);
        } else if (card != nullptr && route.isStatusReportRoute) {
            if (verbose)
                std::cout << STATUS_REPORT_CARD_TRACE << card->name;
            card->addSRRoute(&route);
            if (hop.out != nullptr)
                card->addOutputPortForSRRoute(&route, hop.out);
        } else {
            continue;
        }
        if (verbose) {
            if (hop.out != nullptr)
                std::cout << " to " << hop.out->name << "\n";
            else
                std::cout << FINAL_STOP_TRACE << "\n";
        }
    }
}

void System::logAddPort(const Hop& hop, const PathName& card) const {
    if (!log().isVerbose())
        return;
    std::cout << ADD_PORT_TRACE << card.asString() << "\n";
    // Both ports of the hop are listed, skipping whichever is absent.
    for (const Port* port : {hop.in, hop.out})
        if (port != nullptr)
            std::cout << "    " << port->name << "\n";
}

} // namespace mwr
