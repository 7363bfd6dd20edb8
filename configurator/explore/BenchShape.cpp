/*
 * Reduces the bench to its switching network and classifies it. switchingNetworkOf keeps only the
 * switching cards, numbered in bench order, and turns each link between two different switching
 * cards into one cable keyed by their positions. shapeOf counts each card's cable ends and
 * compares the cables with the card and part counts. layoutEngineFor then maps that shape and a
 * node count to a Graphviz engine name.
 */
#include "explore/BenchShape.h"

#include "model/System.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace mwr {

namespace {

const char* const RING_ENGINE = "circo";
const char* const TREE_ENGINE = "dot";
const char* const MESH_ENGINE = "neato";

// Number of connected parts, by union-find over the cables.
size_t partsOf(const SwitchingNetwork& network) {
    std::vector<size_t> parent(network.cards.size());
    std::iota(parent.begin(), parent.end(), size_t{0});
    auto root = [&parent](size_t at) {
        // Path halving: each step points the node at its grandparent, which shortens later
        // searches without a second pass.
        while (parent[at] != at)
            at = parent[at] = parent[parent[at]];
        return at;
    };
    // Starts at one part per card, and each cable joining two different parts merges them and
    // drops one. Example: 4 cards with cables 0-1 and 2-3 give 2 parts.
    size_t parts = network.cards.size();
    for (const auto& cable : network.cables) {
        const size_t a = root(cable.first);
        const size_t b = root(cable.second);
        if (a != b) {
            parent[a] = b;
            --parts;
        }
    }
    return parts;
}

} // namespace

std::vector<NamedCard> cardsOf(const System& system) {
    std::vector<NamedCard> cards;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            cards.push_back({equipment->name + "." + card->name, card.get()});
    return cards;
}

std::string cardOf(const PathName& port) { return port.equipment + "." + port.card; }

bool isSwitchingCard(TYPE_CARD type) { return type == TYPE_CARD::KorvanBS || type == TYPE_CARD::KorvanLS; }

SwitchingNetwork switchingNetworkOf(const System& system) {
    SwitchingNetwork network;
    std::map<std::string, size_t> positions;
    for (const NamedCard& card : cardsOf(system))
        if (isSwitchingCard(card.card->type)) {
            positions[card.name] = network.cards.size();
            network.cards.push_back(card.name);
        }
    for (const System::Link& link : system.links) {
        const auto a = positions.find(cardOf(link.first));
        const auto b = positions.find(cardOf(link.second));
        // Links that touch a non-switching card and links from a card to itself are dropped. The
        // set also keeps a second link between the same pair as one cable.
        if (a == positions.end() || b == positions.end() || a->second == b->second)
            continue;
        network.cables.insert(std::minmax(a->second, b->second));
    }
    return network;
}

BenchShape shapeOf(const SwitchingNetwork& network) {
    std::vector<size_t> degrees(network.cards.size(), 0);
    for (const auto& cable : network.cables) {
        ++degrees[cable.first];
        ++degrees[cable.second];
    }
    // Fewer than three cards cannot close a ring, and the size test also stops an empty network
    // from passing, since all_of is true on no cards.
    const bool ring = network.cards.size() >= 3 &&
                      std::all_of(degrees.begin(), degrees.end(), [](size_t degree) { return degree == 2; });
    if (ring)
        return BenchShape::Ring;
    // A network with no loop has exactly cards minus parts cables, and every extra cable closes a
    // loop. Example: 5 cards in one part with 4 cables is a tree; with 5 cables it is a mesh.
    if (network.cables.size() + partsOf(network) == network.cards.size())
        return BenchShape::Tree;
    return BenchShape::Mesh;
}

const char* layoutEngineFor(BenchShape shape, size_t nodes, size_t layeredMaxNodes) {
    switch (shape) {
    case BenchShape::Ring:
        return RING_ENGINE;
    case BenchShape::Tree:
        return nodes <= layeredMaxNodes ? TREE_ENGINE : MESH_ENGINE;
    case BenchShape::Mesh:
        break;
    }
    return MESH_ENGINE;
}

} // namespace mwr
