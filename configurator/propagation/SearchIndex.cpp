/*
 * Builds, from one System, flat scan-order tables of cards and ports, each linked port's resolved
 * peer, and two move graphs: port-to-port moves a search may make after entering a card by a port,
 * and coarser card-to-card moves. The constructor fills these in a fixed order, because addMoves
 * and addEntryNextToCards read linkEnds, peers and positions that must already be complete.
 * usefulEntries and goalCards are computed on first request per destination and cached in mutable
 * maps keyed by card position. canStillReach reuses mutable scratch marks and a stack between
 * calls.
 */
#include "propagation/SearchIndex.h"

#include "model/StructureRevision.h"
#include "model/System.h"

#include <algorithm>
#include <deque>
#include <string>

namespace mwr {

namespace {
// The NUL separators keep keys distinct when a name part is a prefix of another, e.g. ("ab","c",p)
// and ("a","bc",p).
std::string nameKey(const PathName& name) { return name.equipment + '\0' + name.card + '\0' + name.port; }

// Stops at the first level that does not resolve and leaves the deeper pointers null, so an
// unknown equipment gives a Peer with all three pointers null instead of an error.
SearchIndex::Peer resolve(const System& system, const PathName& name) {
    SearchIndex::Peer peer;
    peer.name = name;
    peer.equipment = system.findEquipmentOrNull(name.equipment);
    if (peer.equipment != nullptr)
        peer.card = peer.equipment->findCard(name.card);
    if (peer.card != nullptr)
        peer.port = peer.card->findPort(name.port);
    return peer;
}

// The search only leaves a card by a KORVAN port between two korvan cards when the port is a
// backbone port or one of the cards is a PCI card.
bool followsLink(const Card& from, const Port& by, const Card& to) {
    // Non-KORVAN ports and links touching an Extern card are always followed; the rules below only
    // apply between two non-Extern cards.
    if (by.type != e_port_type::KORVAN || from.type == TYPE_CARD::Extern || to.type == TYPE_CARD::Extern)
        return true;
    if (by.isBackbone)
        return by.linkedPort != nullptr;
    return from.type == TYPE_CARD::KorvanPCI || to.type == TYPE_CARD::KorvanPCI;
}
} // namespace

SearchIndex::SearchIndex(const System& system)
    : linkCount(system.links.size()), revision(structureRevision()) {
    std::vector<Equipment*> cardEquipments;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards) {
            const size_t position = cards.size();
            cardPositions[card.get()] = position;
            cards.push_back(card.get());
            cardEquipments.push_back(equipment.get());
            for (const auto& port : card->ports) {
                portPositions[port.get()] = ports.size();
                ports.push_back({port.get(), position});
            }
        }
    // The first link naming a port gives its far end.
    std::unordered_map<std::string, PathName> ends;
    // emplace keeps the first far end seen for a key while endCounts counts every end, so a port
    // named by two links gets linkEnds 2 but a peer from the first link only.
    std::unordered_map<std::string, int> endCounts;
    for (const System::Link& link : system.links) {
        ends.emplace(nameKey(link.first), link.second);
        ends.emplace(nameKey(link.second), link.first);
        ++endCounts[nameKey(link.first)];
        ++endCounts[nameKey(link.second)];
    }
    linkEnds.assign(ports.size(), 0);
    unresolvedCards.assign(cards.size(), 0);
    for (size_t p = 0; p < ports.size(); ++p) {
        const Card& card = *cards[ports[p].card];
        const std::string key =
            nameKey(PathName(cardEquipments[ports[p].card]->name, card.name, ports[p].port->name));
        auto end = ends.find(key);
        if (end == ends.end())
            continue;
        // Ports named by no link keep linkEnds 0 and get no peers entry, which is what makes
        // peerOf return null for them.
        linkEnds[p] = endCounts[key];
        const Peer& peer = peers[ports[p].port] = resolve(system, end->second);
        // One far end naming a missing port is enough to mark the whole owning card unresolved.
        if (peer.port == nullptr)
            unresolvedCards[ports[p].card] = 1;
    }
    moves.resize(ports.size());
    reverseMoves.resize(ports.size());
    entriesNextTo.resize(cards.size());
    for (size_t p = 0; p < ports.size(); ++p) {
        addMoves(p);
        addEntryNextToCards(p);
    }
    // Card moves ignore canPropagateTo and the entry port: any followable link out of a card
    // counts, so cardMoves reaches at least every card the port moves can.
    cardMoves.resize(cards.size());
    for (size_t p = 0; p < ports.size(); ++p) {
        const size_t card = ports[p].card;
        const Peer* peer = peerOf(ports[p].port);
        if (peer == nullptr || peer->port == nullptr ||
            !followsLink(*cards[card], *ports[p].port, *peer->card))
            continue;
        const size_t next = cardIndex(peer->card);
        auto& nexts = cardMoves[card];
        // Each next card is kept once, e.g. two ports of card 3 both linked to card 7 add 7 a
        // single time.
        if (std::find(nexts.begin(), nexts.end(), next) == nexts.end())
            nexts.push_back(next);
    }
    seenRound.assign(cards.size(), 0);
}

// From a card entered by `entry`, the exploration goes out by every port the entry port may
// forward to and that the link rules let it follow. Going back out by the entry port itself
// only returns to the card just left (already visited) when the port is in a single link.
void SearchIndex::addMoves(size_t entry) {
    const Port& in = *ports[entry].port;
    const Card& card = *cards[ports[entry].card];
    for (const auto& owned : card.ports) {
        const Port* out = owned.get();
        if (!in.canPropagateTo(out) || (out == &in && linkEnds[entry] <= 1))
            continue;
        const Peer* peer = peerOf(out);
        if (peer == nullptr || peer->port == nullptr || !followsLink(card, *out, *peer->card))
            continue;
        const size_t next = portIndex(peer->port);
        moves[entry].push_back(next);
        reverseMoves[next].push_back(entry);
    }
}

// The direct pass ends the search next to a card whatever the link rules say: the entry is
// listed once for every card one of its card's other ports leads to.
void SearchIndex::addEntryNextToCards(size_t entry) {
    const Port& in = *ports[entry].port;
    std::vector<size_t> nextTo;
    for (const auto& owned : cards[ports[entry].card]->ports) {
        const Port* out = owned.get();
        // Compared by name rather than pointer, so the entry port itself never counts here.
        if (out->name == in.name || !in.canPropagateTo(out))
            continue;
        const Peer* peer = peerOf(out);
        // Unlike addMoves, the far port need not resolve and followsLink is not consulted; only a
        // known far card position matters.
        const size_t card = peer != nullptr ? cardIndex(peer->card) : NO_POSITION;
        if (card != NO_POSITION && std::find(nextTo.begin(), nextTo.end(), card) == nextTo.end())
            nextTo.push_back(card);
    }
    for (size_t card : nextTo)
        entriesNextTo[card].push_back(entry);
}

bool SearchIndex::matches(const System& system) const {
    return linkCount == system.links.size() && revision == structureRevision();
}

const SearchIndex::Peer* SearchIndex::peerOf(const Port* port) const {
    auto found = peers.find(port);
    return found == peers.end() ? nullptr : &found->second;
}

size_t SearchIndex::cardIndex(const Card* card) const {
    auto found = cardPositions.find(card);
    return found == cardPositions.end() ? NO_POSITION : found->second;
}

size_t SearchIndex::portIndex(const Port* port) const {
    auto found = portPositions.find(port);
    return found == portPositions.end() ? NO_POSITION : found->second;
}

Card* SearchIndex::cardOf(const Port* port) const {
    const size_t position = portIndex(port);
    return position == NO_POSITION ? nullptr : cards[ports[position].card];
}

const std::vector<char>& SearchIndex::usefulEntries(const Card* destination) const {
    const size_t target = cardIndex(destination);
    // std::map keeps the returned reference valid when later destinations are inserted;
    // NO_POSITION is cached like any other target.
    auto cached = usefulByDestination.find(target);
    if (cached != usefulByDestination.end())
        return cached->second;
    std::vector<char> useful(ports.size(), 0);
    std::deque<size_t> pending;
    auto markUseful = [&](size_t p) {
        if (useful[p])
            return;
        useful[p] = 1;
        pending.push_back(p);
    };
    // Seeds are every port of an unresolved card or of the destination card, plus the entries from
    // which the direct pass stops next to the destination.
    for (size_t p = 0; p < ports.size(); ++p) {
        const size_t card = ports[p].card;
        if (unresolvedCards[card] || card == target)
            markUseful(p);
    }
    if (target != NO_POSITION)
        for (size_t entry : entriesNextTo[target])
            markUseful(entry);
    // Walks moves backwards: an entry is useful when one of its moves leads to a useful entry.
    // Example: moves 2→5 and 5→9 with 9 seeded mark 5, then 2.
    while (!pending.empty()) {
        const size_t p = pending.front();
        pending.pop_front();
        for (size_t previous : reverseMoves[p])
            markUseful(previous);
    }
    return usefulByDestination.emplace(target, std::move(useful)).first->second;
}

const std::vector<char>& SearchIndex::goalCards(const Card* destination) const {
    const size_t target = cardIndex(destination);
    auto cached = goalsByDestination.find(target);
    if (cached != goalsByDestination.end())
        return cached->second;
    // An unknown destination leaves only the unresolved cards as goals.
    std::vector<char> goals(unresolvedCards);
    if (target != NO_POSITION) {
        goals[target] = 1;
        for (const PortPlace& place : ports) {
            const Peer* peer = peerOf(place.port);
            if (peer != nullptr && peer->card == destination)
                goals[place.card] = 1;
        }
    }
    return goalsByDestination.emplace(target, std::move(goals)).first->second;
}

bool SearchIndex::canStillReach(size_t from, const std::vector<char>& visited,
                                const std::vector<char>& goals) const {
    // Bumping the round invalidates every earlier mark at once; on wrap to 0 the marks are cleared
    // and counting restarts at 1, so a stale mark cannot equal the current round.
    if (++round == 0) {
        std::fill(seenRound.begin(), seenRound.end(), 0);
        round = 1;
    }
    pendingCards.clear();
    pendingCards.push_back(from);
    seenRound[from] = round;
    // Depth-first with an explicit stack. The start card is tested against goals even if visited,
    // while neighbours are skipped when visited.
    while (!pendingCards.empty()) {
        const size_t card = pendingCards.back();
        pendingCards.pop_back();
        if (goals[card])
            return true;
        for (size_t next : cardMoves[card])
            if (seenRound[next] != round && !visited[next]) {
                seenRound[next] = round;
                pendingCards.push_back(next);
            }
    }
    return false;
}

} // namespace mwr
