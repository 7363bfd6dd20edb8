#pragma once
// Configuration frames and the order in which the cards are loaded. The loader sends each
// card its configuration in identifier order, the entry card first, and a card's frames
// travel from the entry card through cards already loaded: a card crossed on the way that
// comes later in that order has no tables yet when the frames pass, and the load stops
// there. A card's configuration therefore takes, of the equally valid ways to it, one that
// crosses only cards loaded before it; a bench whose identifiers allow none is warned about.
#include "model/ErrorContext.h"
#include "model/Path.h"

#include <string>
#include <vector>

namespace mwr {

class Card;
class Route;
class SearchIndex;
class System;

// The card a configuration route configures (the card of its receiver); null when unknown.
const Card* configuredCard(const System& system, const Route& route);

// The first bench card that `path` crosses, other than `entry` and `target`, whose
// identifier is higher than the target's; null when there is none, or when the target has
// no identifier yet.
const Card* firstCardLoadedLater(const Path& path, const Card& entry, const Card& target,
                                 const SearchIndex& index);

// Of `paths`, the shortest that crosses no card loaded after `target` (of equal lengths the
// first); null when every one crosses such a card.
const Path* shortestPathInLoadOrder(const PathList& paths, const Card& entry, const Card& target,
                                    const SearchIndex& index);

struct LoadOrderWarning {
    std::string text;
    // The card whose configuration would stop on the way.
    ErrorContext context;
};

// One warning per card whose recorded configuration crosses a card loaded after it, in the
// order the configurations were recorded. The configuration of the card's processor port
// takes the card's way and adds no warning of its own.
std::vector<LoadOrderWarning> loadOrderWarnings(System& system);

} // namespace mwr
