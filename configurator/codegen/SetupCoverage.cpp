/*
 * Checks how the messages of each application with a setup library fit the routes that library
 * carries. Both passes visit every non-overseer route of the application once through
 * forEachMessage, inputs first, and tell whether the application reads the route, writes it, or
 * both. checkWrittenMessagesFitFrames throws at the first written message larger than its carried
 * route's frame. setupLibraryWarnings collects warnings for messages on routes the library does
 * not carry and for read-only messages larger than their frame.
 */
#include "codegen/SetupCoverage.h"

#include "codegen/AppMessages.h"
#include "model/Application.h"
#include "model/Describe.h"
#include "model/Exceptions.h"
#include "model/InContext.h"
#include "model/Message.h"
#include "model/Route.h"
#include "model/System.h"

#include <algorithm>
#include <cstdio>

namespace mwr {

namespace {
const char* const APPLICATION = "the application ";
const char* const READS = " reads";
const char* const WRITES = " writes";
const char* const READS_AND_WRITES = " reads and writes";
const char* const THE_MESSAGE = " the message ";
const char* const OF_ROUTE = " of the route ";
const char* const OVERSIZED_ERROR = "Error - ";
const char* const OVERSIZED_PAYLOAD = " : its payloadSize ";
const char* const OVERSIZED_FRAME = " is larger than the route's frameSize ";
const char* const OVERSIZED_WRITE_END =
    ", so each write would pass the end of the route's frame buffer. Make the frameSize at least "
    "the payloadSize";
const char* const OVERSIZED_READ_END = ", so no frame of the route holds the whole message and every read of "
                                       "it falls short";
const char* const WARNING = "Warning : ";
const char* const NOT_CARRIED_KIND = " (";
const char* const NOT_CARRIED_END = "), a kind of route its setup library does not carry: the message is "
                                    "left out and the application gets INDEX_NOT_FOUND for it";

// Only LYNKWR_APP applications are examined by either pass.
bool hasSetupLibrary(const Application& app) { return app.type == Application::LYNKWR_APP; }

bool isOverseerRoute(const Route& route) { return route.isOverseerOrderRoute || route.isOverseerStatusRoute; }

// A route counts as carried when tableRouteKind gives it a table group, that is, anything other
// than OTHER.
bool isCarried(const Route& route) { return tableRouteKind(route) != TableRouteKind::OTHER; }

std::string hexText(uint32_t value) {
    char text[16];
    // Upper-case hexadecimal with a 0x prefix: 300 gives "0x12C". The 16 bytes fit any 32-bit
    // value.
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string useText(const System& system, const Application& app, const char* use, const Message& message,
                    const Route& route) {
    // Builds text of the form "the application A reads the message M of the route " followed by
    // the route's description.
    return APPLICATION + app.name + use + THE_MESSAGE + message.name + OF_ROUTE +
           describe(system, route).element;
}

std::string oversizedText(const System& system, const Application& app, const char* use,
                          const Message& message, const Route& route) {
    return useText(system, app, use, message, route) + OVERSIZED_PAYLOAD + hexText(message.payloadSize) +
           OVERSIZED_FRAME + hexText(route.frameSize);
}

bool holds(const std::vector<Route*>& routes, const Route& route) {
    return std::find(routes.begin(), routes.end(), &route) != routes.end();
}

struct MessageUse {
    bool reads = false;
    bool writes = false;
    // At least one flag is always set, because forEachMessage takes each route from one of the two
    // lists.
    const char* text() const { return reads && writes ? READS_AND_WRITES : writes ? WRITES : READS; }
};

// Calls visit(route, message, use) once for each message of each document route the
// application reads or writes, the routes it reads first.
template <typename Visit> void forEachMessage(const Application& app, Visit&& visit) {
    // The seen list keeps a route that is held in both lists from being visited twice. Its single
    // visit marks both reads and writes.
    std::vector<const Route*> seen;
    for (const auto* routes : {&app.inputRoutes, &app.outputRoutes})
        for (const Route* route : *routes) {
            // Overseer order and status routes are skipped in both passes.
            if (isOverseerRoute(*route) || std::find(seen.begin(), seen.end(), route) != seen.end())
                continue;
            seen.push_back(route);
            const MessageUse use{holds(app.inputRoutes, *route), holds(app.outputRoutes, *route)};
            for (const auto& message : route->messages)
                visit(*route, *message, use);
        }
}
} // namespace

void checkWrittenMessagesFitFrames(const System& system) {
    for (const auto& app : system.applications) {
        if (!hasSetupLibrary(*app))
            continue;
        forEachMessage(*app, [&](const Route& route, const Message& message, MessageUse use) {
            // Only written messages on carried routes are checked, and equal sizes pass. A payload
            // of 0x40 with a frame of 0x40 passes, while 0x41 throws.
            if (!use.writes || !isCarried(route) || message.payloadSize <= route.frameSize)
                return;
            // The throw runs inside inContext, which is given the route's description.
            inContext([&] { return describe(system, route); },
                      [&] {
                          throw mwr_text_exception(OVERSIZED_ERROR +
                                                   oversizedText(system, *app, use.text(), message, route) +
                                                   OVERSIZED_WRITE_END);
                      });
        });
    }
}

std::vector<BenchWarning> setupLibraryWarnings(const System& system) {
    std::vector<BenchWarning> warnings;
    for (const auto& app : system.applications) {
        if (!hasSetupLibrary(*app))
            continue;
        forEachMessage(*app, [&](const Route& route, const Message& message, MessageUse use) {
            // A message on an uncarried route is warned about whatever its direction.
            if (!isCarried(route))
                warnings.push_back({WARNING + useText(system, *app, use.text(), message, route) +
                                        NOT_CARRIED_KIND + routeTypeText(route.type) + NOT_CARRIED_END,
                                    describe(system, route)});
            else if (!use.writes && message.payloadSize > route.frameSize)
                warnings.push_back(
                    {WARNING + oversizedText(system, *app, use.text(), message, route) + OVERSIZED_READ_END,
                     describe(system, route)});
        });
    }
    // The list is empty when every message is carried and fits its frame.
    return warnings;
}

} // namespace mwr
