#include "model/Describe.h"

#include "model/RouteDescription.h"
#include "model/System.h"

namespace mwr {

namespace {

const char* const EQUIPMENT = "equipment ";
const char* const CARD = "card ";
const char* const PORT = "port ";
const char* const APPLICATION = "application ";
const char* const FROM = " from ";
const char* const TO = " to ";
const char* const BETWEEN = " between ";
const char* const AND = " and ";
const char* const LIST_SEPARATOR = ", ";
const char* const ADDED_ROUTE = ", a route added by the configurator";
const char* const ADDED_FOR = " for card ";
const char* const ADDED_PORT = ", added by the configurator";
const char* const ROUTE_NAME = "TRAFFIC_ROUTE #";
const char* const LINK_NAME = "PORTS_LINK #";

// The card the document names "EQUIPMENT.CARD", if the bench has it.
const Card* cardNamed(const System& system, const std::string& dotted) {
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            if (card->place.name == dotted)
                return card.get();
    return nullptr;
}

std::string receiversText(const Route& route) {
    std::string text;
    for (const PathName& receiver : route.receivers)
        text += (text.empty() ? "" : LIST_SEPARATOR) + dottedName(receiver);
    return text;
}

ErrorContext describeAddedRoute(const System& system, const Route& route) {
    const RouteDescription description = describeRoute(route);
    if (description.addedFor.empty())
        return {0, description.name + ADDED_ROUTE};
    const Card* served = cardNamed(system, description.addedFor);
    return {served != nullptr ? served->place.line : 0,
            description.name + ADDED_ROUTE + ADDED_FOR + description.addedFor};
}

} // namespace

std::string routeName(size_t position) { return ROUTE_NAME + std::to_string(position); }

std::string linkName(size_t position) { return LINK_NAME + std::to_string(position); }

ErrorContext equipmentContext(int line, const std::string& name) { return {line, EQUIPMENT + name}; }

ErrorContext cardContext(int line, const std::string& dottedName) { return {line, CARD + dottedName}; }

ErrorContext portContext(int line, const std::string& dottedName) { return {line, PORT + dottedName}; }

ErrorContext applicationContext(int line, const std::string& name) { return {line, APPLICATION + name}; }

ErrorContext routeContext(int line, const std::string& name, const std::string& transmitter,
                          const std::string& receivers) {
    std::string words = name + FROM + transmitter;
    // With no receivers the " to ..." part is left out, as in "TRAFFIC_ROUTE #3 from E.C.P".
    if (!receivers.empty())
        words += TO + receivers;
    return {line, words};
}

ErrorContext linkContext(int line, const std::string& name, const std::string& first,
                         const std::string& second) {
    return {line, name + BETWEEN + first + AND + second};
}

ErrorContext describe(const Equipment& equipment) {
    return equipmentContext(equipment.place.line, equipment.name);
}

ErrorContext describe(const Card& card) {
    // A card without a known place is named by its bare name instead of the dotted document name.
    return cardContext(card.place.line, card.place.known() ? card.place.name : card.name);
}

ErrorContext describe(const Port& port) {
    if (!port.place.known())
        return portContext(0, port.name + ADDED_PORT);
    return portContext(port.place.line, port.place.name);
}

ErrorContext describe(const Application& application) {
    return applicationContext(application.place.line, application.name);
}

ErrorContext describe(const System& system, const Route& route) {
    if (!route.place.known())
        return describeAddedRoute(system, route);
    return routeContext(route.place.line, route.place.name, dottedName(route.transmitter),
                        receiversText(route));
}

ErrorContext describeLink(const System& system, size_t index) {
    // at() throws std::out_of_range for an index past the links.
    const System::Link& link = system.links.at(index);
    const SourcePlace place =
        index < system.linkPlaces.size() ? system.linkPlaces[index] : SourcePlace{0, linkName(index + 1)};
    return linkContext(place.line, place.name, dottedName(link.first), dottedName(link.second));
}

} // namespace mwr
