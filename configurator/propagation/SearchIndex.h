#pragma once
// What the path search asks again and again, worked out once per System: where each port
// sits, the other end of each port's first link, and from which entry ports a search can
// still lead to a destination card. Lookups are keyed by object; no result depends on
// addresses.
#include "model/PathName.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace mwr {

class Card;
class Equipment;
class Port;
class System;

class SearchIndex {
public:
    // The other end of a port's first link, as named by the link, resolved as far as the
    // names allow (null from the first missing level on).
    struct Peer {
        PathName name;
        Equipment* equipment = nullptr;
        Card* card = nullptr;
        Port* port = nullptr;
    };

    explicit SearchIndex(const System& system);

    // True while the System still has the links, and the bench models the structure, the
    // index was built from.
    bool matches(const System& system) const;
    // Null when the port is named in no link.
    const Peer* peerOf(const Port* port) const;
    // Position of what the index does not know.
    static constexpr size_t NO_POSITION = static_cast<size_t>(-1);

    // Scan position of a card (equipments, then cards, in order); NO_POSITION when unknown.
    size_t cardIndex(const Card* card) const;
    size_t cardCount() const { return cards.size(); }
    // Scan position of a port; NO_POSITION when unknown.
    size_t portIndex(const Port* port) const;
    // The card that holds a port; null when unknown.
    Card* cardOf(const Port* port) const;
    // For each port (by scan position): may a search that enters the port's card by that port,
    // coming from a card already visited, still find a path to `destination`?
    const std::vector<char>& usefulEntries(const Card* destination) const;
    // For each card (by scan position): does a search that reaches it end there or next to
    // `destination`, or must it run to report a link error?
    const std::vector<char>& goalCards(const Card* destination) const;
    // Can a search entering card `from` still reach a goal card without crossing a visited
    // card? Cards are followed along links the search may take; a no is definite.
    bool canStillReach(size_t from, const std::vector<char>& visited, const std::vector<char>& goals) const;

private:
    struct PortPlace {
        Port* port;
        size_t card;
    };

    void addMoves(size_t entry);
    void addEntryNextToCards(size_t entry);

    size_t linkCount = 0;
    uint64_t revision = 0;
    std::vector<Card*> cards;
    std::unordered_map<const Card*, size_t> cardPositions;
    std::vector<PortPlace> ports;
    std::unordered_map<const Port*, size_t> portPositions;
    std::unordered_map<const Port*, Peer> peers;
    // Number of link ends naming each port (by scan position).
    std::vector<int> linkEnds;
    // For each entry port, the entry ports the search may move on to, and the entry ports
    // that may move on to it.
    std::vector<std::vector<size_t>> moves;
    std::vector<std::vector<size_t>> reverseMoves;
    // For each card (by scan position), the entry ports from which the direct pass ends the
    // search next to it.
    std::vector<std::vector<size_t>> entriesNextTo;
    // Cards with a link whose far end does not resolve: a search crossing them must run to
    // report the error, so they are never cut off.
    std::vector<char> unresolvedCards;
    mutable std::map<size_t, std::vector<char>> usefulByDestination;
    mutable std::map<size_t, std::vector<char>> goalsByDestination;
    // Cards the search may move to from each card, by scan position.
    std::vector<std::vector<size_t>> cardMoves;
    // Scratch marks of canStillReach: a card is seen when its mark equals the current round.
    mutable std::vector<unsigned> seenRound;
    mutable unsigned round = 0;
    mutable std::vector<size_t> pendingCards;
};

} // namespace mwr
