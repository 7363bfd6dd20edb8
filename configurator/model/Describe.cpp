#include "model/Describe.h"

#include "model/RouteDescription.h"
#include "model/System.h"

namespace mwr {

namespace {

const char* const CARD = "card ";
const char* const PORT = "port ";
const char* const APPLICATION = "application ";
const char* const FROM = " from ";
const char* const TO = " to ";
const char* const BETWEEN = " between ";
const char* const AND = " and ";
const char* const LIST_SEPARATOR = ", ";
const char* const ADDED = ", a route added by the configurator";
const char* const ADDED_FOR = " for card ";
const char* const ADDED_PORT = ", added by the configurator";
const char* const UNKNOWN_LINK = "PORTS_LINK #";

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
        return {0, description.name + ADDED};
    const Card* served = cardNamed(system, description.addedFor);
    return {served != nullptr ? served->place.line : 0,
            description.name + ADDED + ADDED_FOR + description.addedFor};
}

} // namespace

ErrorContext describe(const Card& card) {
    return {card.place.line, CARD + card.place.name};
}

ErrorContext describe(const Port& port) {
    if (!port.place.known())
        return {0, PORT + port.name + ADDED_PORT};
    return {port.place.line, PORT + port.place.name};
}

ErrorContext describe(const Application& application) {
    return {application.place.line, APPLICATION + application.name};
}

ErrorContext describe(const System& system, const Route& route) {
    if (!route.place.known())
        return describeAddedRoute(system, route);
    return {route.place.line,
            route.place.name + FROM + dottedName(route.transmitter) + TO + receiversText(route)};
}

ErrorContext describeLink(const System& system, size_t index) {
    const System::Link& link = system.links.at(index);
    const SourcePlace place =
        index < system.linkPlaces.size() ? system.linkPlaces[index] : SourcePlace{0, UNKNOWN_LINK + std::to_string(index + 1)};
    return {place.line, place.name + BETWEEN + dottedName(link.first) + AND + dottedName(link.second)};
}

} // namespace mwr
