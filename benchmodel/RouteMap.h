// The route map written by `korvan_meshwright --explore` (routes.json): which identifier
// each card got, every route with its transmitter, receivers and the paths the configurator
// chose, and which applications read which routes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvan::verify {

struct MapHop {
    std::string card; // EQUIPMENT.CARD
    std::string in;   // bare port name; empty: the card emits the route
    std::string out;  // bare port name; empty: the route ends on the card
};

struct MapRoute {
    std::uint16_t id = 0;
    std::string idText; // as written, "0x1001"
    std::string kind;   // "traffic", "configuration", "application", ...
    std::string type;   // "KORVAN", "ETH", "A664P7", ...
    std::string name;
    int line = 0;            // the TRAFFIC_ROUTE element's line; 0 for added routes
    std::string transmitter; // empty when the route has no transmitter port
    std::vector<std::string> receivers;
    std::vector<std::vector<MapHop>> paths;
};

struct MapApplication {
    std::string name;
    std::string card;
    bool cyclic = false;
    std::vector<std::uint16_t> reads;
};

struct MapPort {
    std::string name; // EQUIPMENT.CARD.PORT
    std::string type; // "KORVAN", "NIOS", "SERVITUDE", ...
    unsigned phyNum = 0;
};

struct MapCard {
    std::string name; // EQUIPMENT.CARD
    std::string type; // "KorvanPCI", "KorvanLS", "KorvanBS", "Extern"
    std::uint16_t id = 0;
    std::vector<MapPort> ports; // the configurator's added ports included

    bool isBenchCard() const { return type != "Extern"; }
};

// One page of the KTB file: a base-station section (comset 0) or a comset of a card.
struct MapPage {
    std::string section; // "RAM", "FLASH RAM", "FLASH NVM"
    std::uint16_t cardId = 0;
    unsigned comset = 0;
    bool baseStation = false;
    std::size_t first = 0, last = 0; // 1-based lines of the KTB file, both included
};

struct RouteMap {
    std::map<std::string, std::uint16_t> cardIds; // card name -> identifier
    std::vector<MapCard> cards;                   // in the map's order
    std::vector<MapPage> ktbPages;                // every page of every section, in file order
    std::vector<MapRoute> routes;
    std::vector<MapApplication> applications;
};

// Reads a route map from its text. On failure returns nothing and sets `error`.
std::optional<RouteMap> parseRouteMap(const std::string& text, std::string& error);

} // namespace korvan::verify
