/*
 * Sorts an application's route messages into per-kind input, output and system lists, then derives
 * the counts, buffer slots and payload sizes the setup generators print from those lists.
 * Application::buildMsgs has to run before checkPolledInputDepths, inputSlots or setupSizes,
 * because all three read only the lists it fills and never the routes. A message's kind comes from
 * its route: overseer routes feed the system list whatever their kind, and the remaining routes go
 * through tableRouteKind. The lists hold pointers into the routes' own message objects, so
 * getRouteByMessage can find a message's route by pointer identity.
 */
#include "codegen/AppMessages.h"

#include "model/Exceptions.h"
#include "model/Message.h"
#include "model/Route.h"
#include "model/RouteKinds.h"

#include <algorithm>
#include <cstdio>

namespace mwr {

namespace {
const char* const TYPE_MSG_POLLING = "TYPE_MSG_POLLING";
const char* const TYPE_MSG_ONE_READING = "TYPE_MSG_ONE_READING";
const char* const TYPE_MSG_QUEUEING = "TYPE_MSG_QUEUEING";
const char* const TYPE_MSG_SAMPLING = "TYPE_MSG_SAMPLING";
const char* const POLLED_DEPTH_ZERO = "Error - application ";
const char* const POLLED_DEPTH_ZERO_MESSAGE = " : the message ";
const char* const POLLED_DEPTH_ZERO_END =
    " is read POLLING with nbBufferApp=\"0x0\"; a polled message needs nbBufferApp of 0x1 or more";

// Compares addresses, not names: only the very Message object owned by the route matches.
bool holdsMessage(const Route& route, const Message* message) {
    return std::any_of(route.messages.begin(), route.messages.end(),
                       [&](const std::unique_ptr<Message>& held) { return held.get() == message; });
}

// Returns the first route in vector order that holds the message, or nullptr when none does or the
// vector is empty.
Route* firstRouteHolding(const std::vector<Route*>& routes, const Message* message) {
    for (Route* route : routes)
        if (holdsMessage(*route, message))
            return route;
    return nullptr;
}

// References to the target lists, so one walk can fill the input lists or the output lists; the
// system list is shared by both walks.
struct MessageLists {
    std::vector<Message*>& system;
    std::vector<Message*>& korvan;
    std::vector<Message*>& afdx;
    std::vector<Message*>& eth;
};

void distributeRouteMessages(const std::vector<Route*>& routes, MessageLists lists) {
    for (const Route* route : routes) {
        // The overseer test comes before the kind switch, so an overseer route's messages go to
        // the system list even when its kind is KORVAN, AFDX or ETH.
        const bool overseerRoute = route->isOverseerOrderRoute || route->isOverseerStatusRoute;
        for (const auto& message : route->messages) {
            if (overseerRoute) {
                lists.system.push_back(message.get());
                continue;
            }
            switch (tableRouteKind(*route)) {
            case TableRouteKind::KORVAN:
                lists.korvan.push_back(message.get());
                break;
            case TableRouteKind::ETH:
                lists.eth.push_back(message.get());
                break;
            case TableRouteKind::AFDX:
                lists.afdx.push_back(message.get());
                break;
            // Messages of routes of any other kind go to no list and so get no table entry or
            // slot.
            case TableRouteKind::OTHER:
                break;
            }
        }
    }
}

uint32_t largestPayload(const std::vector<Message*>& messages) {
    uint32_t largest = 0;
    for (const Message* message : messages)
        largest = std::max(largest, message->payloadSize);
    return largest;
}
} // namespace

std::string Message::getTypeMsgInAsString() const {
    return isPolling ? TYPE_MSG_POLLING : TYPE_MSG_ONE_READING;
}

std::string Message::getTypeMsgOutAsString() const {
    return isQueueing ? TYPE_MSG_QUEUEING : TYPE_MSG_SAMPLING;
}

// Plain std::string ordering, so "AB" comes before "ABC" and "B".
bool MsgComp(const Message* first, const Message* second) { return first->name < second->name; }

// AfdxRoute is tested first, then EthRoute, and only then the type field; an AFDX or Ethernet
// route is therefore never classed KORVAN, whatever its type field says.
TableRouteKind tableRouteKind(const Route& route) {
    if (dynamic_cast<const AfdxRoute*>(&route) != nullptr)
        return TableRouteKind::AFDX;
    if (dynamic_cast<const EthRoute*>(&route) != nullptr)
        return TableRouteKind::ETH;
    if (route.type == RouteType::KORVAN)
        return TableRouteKind::KORVAN;
    return TableRouteKind::OTHER;
}

uint32_t inputSlots(const Message& message) { return message.isPolling ? message.nbBufferApp : 1; }

void checkPolledInputDepths(const Application& app) {
    // Only the three input lists are checked; output and system messages never read by polling.
    for (const auto* list : {&app.korvanInMsgs, &app.afdxInMsgs, &app.ethInMsgs})
        for (const Message* message : *list)
            if (message->isPolling && message->nbBufferApp == 0)
                throw mwr_text_exception(POLLED_DEPTH_ZERO + app.name + POLLED_DEPTH_ZERO_MESSAGE +
                                         message->name + POLLED_DEPTH_ZERO_END);
}

// Example: a polled input with nbBufferApp 3 and one input that is not polled give 3 + 1 = 4
// slots.
uint32_t inputSlots(const std::vector<Message*>& messages) {
    uint32_t slots = 0;
    for (const Message* message : messages)
        slots += inputSlots(*message);
    return slots;
}

uint32_t maxPayload(const std::vector<Message*>& first, const std::vector<Message*>& second) {
    return std::max(largestPayload(first), largestPayload(second));
}

// Example: 5 gives (8 / 4) * 4 = 8, 8 stays 8 and 0 stays 0. A value within 3 of the uint32_t
// maximum wraps in the addition.
uint32_t round4(uint32_t x) { return (x + 3) / 4 * 4; }

std::string ApplicationHelper::getStrTableFromInt64(uint64_t value, int byteCount) {
    std::string text;
    // Walks from the highest requested byte down. Example: value 0x0300 with byteCount 2 gives
    // "0x03, 0x00". A byteCount of 0 or less gives an empty string.
    for (int byte = byteCount - 1; byte >= 0; --byte) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "0x%02x", static_cast<unsigned>((value >> (8 * byte)) & 0xFF));
        text += digits;
        if (byte > 0)
            text += ", ";
    }
    return text;
}

void Application::buildMsgs() {
    // All seven lists are cleared first, so calling buildMsgs again rebuilds them instead of
    // appending duplicates.
    const auto lists = {&korvanInMsgs, &korvanOutMsgs, &afdxInMsgs, &afdxOutMsgs,
                        &ethInMsgs,    &ethOutMsgs,    &systemMsgs};
    for (auto* list : lists)
        list->clear();
    distributeRouteMessages(inputRoutes, {systemMsgs, korvanInMsgs, afdxInMsgs, ethInMsgs});
    distributeRouteMessages(outputRoutes, {systemMsgs, korvanOutMsgs, afdxOutMsgs, ethOutMsgs});
    // A stable sort keeps messages that share a name in route order.
    for (auto* list : lists)
        std::stable_sort(list->begin(), list->end(), MsgComp);
}

// Input routes are searched before output routes; nullptr when the message belongs to neither.
Route* Application::getRouteByMessage(const Message* message) const {
    if (Route* route = firstRouteHolding(inputRoutes, message))
        return route;
    return firstRouteHolding(outputRoutes, message);
}

SetupSizes setupSizes(const Application& app) {
    SetupSizes sizes;
    sizes.nbIn = app.korvanInMsgs.size() + app.afdxInMsgs.size() + app.ethInMsgs.size();
    sizes.nbOut = app.korvanOutMsgs.size() + app.afdxOutMsgs.size() + app.ethOutMsgs.size();
    sizes.nbSys = app.systemMsgs.size();
    // Outputs and system messages take one slot each. Example: inputs of 4 slots, 1 output and 2
    // system messages give 7 KORVAN slots.
    sizes.korvanSlots = inputSlots(app.korvanInMsgs) +
                        static_cast<uint32_t>(app.korvanOutMsgs.size() + app.systemMsgs.size());
    sizes.afdxSlots = inputSlots(app.afdxInMsgs) + static_cast<uint32_t>(app.afdxOutMsgs.size());
    sizes.ethSlots = inputSlots(app.ethInMsgs) + static_cast<uint32_t>(app.ethOutMsgs.size());
    return sizes;
}

} // namespace mwr
