/*
 * Parses route-map JSON text with nlohmann::json into a RouteMap, in this order: cards (also
 * filling cardIds), optional KTB pages, routes, then optional applications. Required keys are read
 * with at(), and bad identifiers throw. parseRouteMap catches any exception in one place and turns
 * it into an error with no map. Optional text fields that are missing or not strings read as "".
 * Because cardIds is filled with operator[], a repeated card name keeps the last identifier.
 */
#include "RouteMap.h"

#include <nlohmann/json.hpp>

namespace korvan::verify {
namespace {

using nlohmann::json;

constexpr const char* kNotAMap = "not a route map: ";
constexpr const char* kBadId = "bad identifier ";
constexpr const char* kNotAnArray = "not a list: ";

// Absent keys and non-string values both give "".
std::string textOr(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// An unsigned JSON number up to 0xFFFF is taken as it is, but any other value is read as
// hexadecimal text. So the number 12 gives 12, while the string "12" gives 0x12 (18), and "0x1001"
// gives 0x1001. The number 70000 dumps to "70000", which reads as 0x70000 and throws; -1 wraps to
// a huge value and throws too.
std::uint16_t parseId(const json& value) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 0xFFFF)
        return value.get<std::uint16_t>();
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    std::size_t used = 0;
    unsigned long id = 0;
    try {
        id = std::stoul(text, &used, 16);
    } catch (const std::exception&) {
        // Forcing `used` to 0 makes the check below throw with the offending text.
        used = 0;
    }
    if (used == 0 || used != text.size() || id > 0xFFFF)
        throw std::invalid_argument(kBadId + text);
    return static_cast<std::uint16_t>(id);
}

// at() throws when the key is missing; a non-array value throws with the key's name.
const json& arrayAt(const json& document, const char* key) {
    const json& value = document.at(key);
    if (!value.is_array())
        throw std::invalid_argument(std::string(kNotAnArray) + key);
    return value;
}

// korvanId is required, but idText holds only a string form and stays "" when the id is written as
// a number. line falls back to 0 when absent or not an integer. A receiver that is not a string
// makes get() throw and fails the whole map.
MapRoute readRoute(const json& object) {
    MapRoute route;
    route.idText = textOr(object, "korvanId");
    route.id = parseId(object.at("korvanId"));
    route.kind = textOr(object, "kind");
    route.type = textOr(object, "type");
    route.name = textOr(object, "name");
    const auto line = object.find("line");
    route.line = line != object.end() && line->is_number_integer() ? line->get<int>() : 0;
    route.transmitter = textOr(object, "transmitter");
    for (const auto& receiver : object.value("receivers", json::array()))
        route.receivers.push_back(receiver.get<std::string>());
    for (const auto& path : object.value("paths", json::array())) {
        std::vector<MapHop> hops;
        for (const auto& hop : path)
            hops.push_back({textOr(hop, "card"), textOr(hop, "in"), textOr(hop, "out")});
        route.paths.push_back(std::move(hops));
    }
    return route;
}

// The name must be a present string; a port's phyNum defaults to 0.
MapCard readCard(const json& object) {
    MapCard card;
    card.name = object.at("name").get<std::string>();
    card.type = textOr(object, "type");
    card.id = parseId(object.at("korvanId"));
    for (const auto& port : object.value("ports", json::array()))
        card.ports.push_back({textOr(port, "name"), textOr(port, "type"), port.value("phyNum", 0u)});
    return card;
}

// An absent or non-object "ktb" yields no pages. Every card listed there still needs a readable
// korvanId. A page is a base-station page only when "what" is exactly "base station".
void readKtbPages(const json& document, std::vector<MapPage>& pages) {
    const auto ktb = document.find("ktb");
    if (ktb == document.end() || !ktb->is_object())
        return;
    for (const auto& section : ktb->value("sections", json::array()))
        for (const auto& card : section.value("cards", json::array()))
            for (const auto& page : card.value("pages", json::array()))
                pages.push_back({textOr(section, "name"), parseId(card.at("korvanId")),
                                 page.value("comset", 0u), textOr(page, "what") == "base station",
                                 page.value("first", std::size_t{0}), page.value("last", std::size_t{0})});
}

// Read ids go through parseId, so one bad id rejects the whole map.
MapApplication readApplication(const json& object) {
    MapApplication application;
    application.name = textOr(object, "name");
    application.card = textOr(object, "card");
    application.cyclic = object.value("cyclic", false);
    for (const auto& id : object.value("reads", json::array()))
        application.reads.push_back(parseId(id));
    return application;
}

} // namespace

std::optional<RouteMap> parseRouteMap(const std::string& text, std::string& error) {
    try {
        const json document = json::parse(text);
        RouteMap map;
        for (const auto& card : arrayAt(document, "cards")) {
            map.cards.push_back(readCard(card));
            map.cardIds[map.cards.back().name] = map.cards.back().id;
        }
        readKtbPages(document, map.ktbPages);
        for (const auto& route : arrayAt(document, "routes"))
            map.routes.push_back(readRoute(route));
        for (const auto& application : document.value("applications", json::array()))
            map.applications.push_back(readApplication(application));
        return map;
    } catch (const std::exception& failure) {
        error = std::string(kNotAMap) + failure.what();
        return std::nullopt;
    }
}

} // namespace korvan::verify
