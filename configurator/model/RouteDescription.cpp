/*
 * Names a route for messages and the route map. A route whose place is known is passed through
 * with its document name and kind traffic. Any other route goes to describeAddedRoute, which picks
 * a kind and a readable name from the route's flags and records the card it serves.
 */
#include "model/RouteDescription.h"

#include "model/PathName.h"
#include "model/RouteKinds.h"

#include <cstdio>

namespace mwr {

namespace {

const char* const KIND_TRAFFIC = "traffic";
const char* const KIND_CONFIGURATION = "configuration";
const char* const KIND_STATUS_REPORT = "status report";
const char* const KIND_MM_RESPONSE = "memory-map response";
const char* const KIND_CLOCK_SYNC = "clock synchronisation";
const char* const KIND_APPLICATION = "application";

// The card's dotted name, built from a PathName whose port part is empty.
std::string cardOf(const PathName& name) { return dottedName(PathName(name.equipment, name.card, "")); }

std::string firstReceiver(const Route& route) {
    // An added route with no receivers gets an empty name here instead of failing.
    return route.receivers.empty() ? std::string() : dottedName(route.receivers.front());
}

std::string firstReceiverCard(const Route& route) {
    return route.receivers.empty() ? std::string() : cardOf(route.receivers.front());
}

const TsnRoute* asSpecialTsn(const Route& route) {
    const auto* tsn = dynamic_cast<const TsnRoute*>(&route);
    return tsn != nullptr && tsn->isSpecial() ? tsn : nullptr;
}

// A route the configurator added.
RouteDescription describeAddedRoute(const Route& route) {
    const std::string transmitter = dottedName(route.transmitter);
    // The flags are tried in this order and the first one set decides. A route marked both
    // memory-map response and configuration is described as a memory-map response.
    if (route.isMmResponseRoute)
        return {KIND_MM_RESPONSE, "memory-map response to " + firstReceiver(route), firstReceiverCard(route)};
    if (route.isConfigRoute)
        return {KIND_CONFIGURATION, "configuration of " + firstReceiver(route), firstReceiverCard(route)};
    if (route.isStatusReportRoute)
        return {KIND_STATUS_REPORT, "status report to " + firstReceiver(route), firstReceiverCard(route)};
    if (const TsnRoute* tsn = asSpecialTsn(route)) {
        const char* towards =
            tsn->isTsnMasterToMastersRoute ? " to the other grand masters" : " to the PTP cards";
        return {KIND_CLOCK_SYNC, "clock synchronisation from " + transmitter + towards,
                cardOf(route.transmitter)};
    }
    if (route.isOverseerOrderRoute)
        return {KIND_APPLICATION, "overseer order to " + firstReceiver(route), firstReceiverCard(route)};
    if (route.isOverseerStatusRoute)
        return {KIND_APPLICATION, "overseer status from " + transmitter, cardOf(route.transmitter)};
    // An added route with none of the flags above is named as a return route from its transmitter
    // to its first receiver.
    return {KIND_TRAFFIC, "return route from " + transmitter + " to " + firstReceiver(route),
            firstReceiverCard(route)};
}

} // namespace

RouteDescription describeRoute(const Route& route) {
    // A known place (line above 0) means the document declared the route, so addedFor stays empty.
    if (route.place.known())
        return {KIND_TRAFFIC, route.place.name, ""};
    return describeAddedRoute(route);
}

std::string routeIdText(unsigned id) {
    char text[16];
    // %03x pads to at least three hex digits: 0x1f gives "0x01f" and 0x1001 gives "0x1001".
    // Sixteen bytes hold the longest value, "0xffffffff", plus its terminator.
    std::snprintf(text, sizeof text, "0x%03x", id);
    return text;
}

} // namespace mwr
