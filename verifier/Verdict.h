// What the checker found: one verdict per route of the route map, and the faults of the
// tables themselves (storage words, shared indexes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvan::verify {

struct LostReceiver {
    std::string receiver;
    std::string reason;
    std::string from; // the card whose frames these are ("RACK1.LS_1 0x503"), when a route has one per card
};

// A configuration path through a card that is loaded after the card it configures.
struct LoadOrder {
    std::string card;    // the card configured, "RACK1.LS_1 0x503"
    std::string crossed; // the later card its frames cross, "SWITCH1.BS_1 0x505"
};

struct Leak {
    std::string port; // the port the frames are sent out of
    std::string reason;
};

struct RouteVerdict {
    std::uint16_t id = 0;
    std::string label; // "0x1003 TRAFFIC_ROUTE #3"
    std::string kind;
    std::string notModelled; // empty: the route was walked
    std::vector<std::string> reached;
    std::vector<LostReceiver> lost;
    std::vector<Leak> leaks;
    std::vector<std::string> loops; // ports a frame came back to
    std::vector<LoadOrder> loadOrder;
    std::vector<std::string> twice; // receivers handed every frame twice or more (a warning)

    bool modelled() const { return notModelled.empty(); }
};

struct TableFault {
    enum class Kind { MissingStorage, SharedIndex };
    Kind kind = Kind::MissingStorage;
    std::vector<std::uint16_t> routes; // the route(s) concerned
    std::string port;                  // EQUIPMENT.CARD.PORT, or EQUIPMENT.CARD.#N
    std::uint16_t index = 0;
    std::string text; // the fault line, without its route labels
};

struct Verdicts {
    std::vector<RouteVerdict> routes;
    std::vector<TableFault> tableFaults;
};

} // namespace korvan::verify
