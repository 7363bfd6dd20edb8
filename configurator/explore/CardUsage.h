#pragma once
// How full a card's tables are: routes per port against the port's route-table limit, and
// base-station storage indexes used against their limit.
#include <cstddef>

namespace mwr {

class Card;
class Port;

// The number of routes the port's route table holds at most.
size_t portTableLimit(const Port& port);
// Routes recorded on the port.
size_t portRouteCount(const Port& port);

size_t baseStationStorageLimit();
// Storage indexes the card's base station uses; meaningful once its tables are generated.
size_t baseStationStorageUsed(const Card& card);

} // namespace mwr
