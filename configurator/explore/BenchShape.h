#pragma once
// The shape of a bench's switching network: its switching cards (KorvanBS, KorvanLS) and the
// cables between them. A ring, a tree and a mesh each read best in their own layout, so the
// shape picks the Graphviz engine that draws the network.
#include "model/ModelTypes.h"
#include "model/PathName.h"

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mwr {

class Card;
class System;

// A card and its name on the picture, "EQUIPMENT.CARD".
struct NamedCard {
    std::string name;
    const Card* card;
};

// Every card of the bench, in the bench's order.
std::vector<NamedCard> cardsOf(const System& system);

// The name of the card holding the port.
std::string cardOf(const PathName& port);

enum class BenchShape { Ring, Tree, Mesh };

struct SwitchingNetwork {
    std::vector<std::string> cards;             // "EQUIPMENT.CARD", in the bench's order
    std::set<std::pair<size_t, size_t>> cables; // positions in cards, smaller first
};

bool isSwitchingCard(TYPE_CARD type);

SwitchingNetwork switchingNetworkOf(const System& system);

// Ring: every card cabled to exactly two others (one ring or several). Tree: no loop. Mesh:
// anything else.
BenchShape shapeOf(const SwitchingNetwork& network);

// circo draws rings as circles, dot trees as layers, neato meshes by their cable lengths.
// Layers of more than `layeredMaxNodes` nodes take dot seconds: such a tree is drawn by
// neato too.
const char* layoutEngineFor(BenchShape shape, size_t nodes, size_t layeredMaxNodes);

} // namespace mwr
