/*
 * Builds the verdicts of a whole check: table faults first, then one verdict per route-map route
 * in map order, then one per PTP boundary-clock chain. Each route first gets its label, kind and
 * the reason it is not modelled from whyNotModelled. Only modelled routes reach checkRoute, which
 * dispatches by kind to the kind checks or, for the rest, to a table walk here. The lost receivers
 * of that walk are then explained by diagnoseLoss, unless the walk could not start at all.
 */
#include "Checker.h"

#include "KindChecks.h"
#include "LossDiagnosis.h"
#include "RouteWalk.h"
#include "TableChecks.h"

#include <algorithm>

namespace korvan::verify {
namespace {

constexpr const char* kKindNotModelled = " routes are not modelled";
constexpr const char* kNoTransmitter = "routes without a transmitter port are not modelled";
constexpr const char* kUnknownName = "names what the bench does not have: ";

constexpr const char* kTraffic = "traffic";
constexpr const char* kApplication = "application";
constexpr const char* kConfiguration = "configuration";
constexpr const char* kMemoryMapResponse = "memory-map response";
constexpr const char* kStatusReport = "status report";
constexpr const char* kClockSync = "clock synchronisation";

// The kinds whyNotModelled accepts, compared by exact string; a route of kind "foo" gets the
// reason "foo routes are not modelled".
const std::vector<std::string> kModelledKinds = {kTraffic,           kApplication,  kConfiguration,
                                                 kMemoryMapResponse, kStatusReport, kClockSync};
// Routes of these kinds start at a transmitter the route map names.
const std::vector<std::string> kTransmittedKinds = {kTraffic, kApplication, kConfiguration, kClockSync};

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool contains(const std::vector<std::uint16_t>& list, std::uint16_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A name counts as on the bench when it names either a port or a card.
bool onBench(const Bench& bench, const std::string& name) {
    return bench.findPort(name) || bench.findCard(name);
}

// Scans every port table of every decoded card for the identifier in either PCI-AFDX list.
bool inPciAfdxTables(const CheckInput& input, std::uint16_t id) {
    for (const auto& [korvanId, card] : input.tables.cards)
        for (const auto& [comset, port] : card.ports)
            if (contains(port.pciAfdxInRoutes, id) || contains(port.pciAfdxOutRoutes, id))
                return true;
    return false;
}

// Card-level receivers are the card's processor port.
std::set<std::string> resolveReceivers(const Bench& bench, const MapRoute& route) {
    std::set<std::string> receivers;
    for (const std::string& name : route.receivers) {
        const BenchCard* card = bench.findCard(name);
        const BenchPort* internal = card ? bench.internalPort(*card) : nullptr;
        receivers.insert(internal ? internal->name : name);
    }
    return receivers;
}

// diagnoseLoss checks storage words instead of an output bit when delivering to the processor
// ports of these cards.
std::set<std::string> cyclicReaderCards(const RouteMap& map, std::uint16_t id) {
    std::set<std::string> cards;
    for (const MapApplication& application : map.applications)
        if (application.cyclic && contains(application.reads, id))
            cards.insert(application.card);
    return cards;
}

RouteVerdict checkTrafficRoute(const CheckInput& input, const MapRoute& route, RouteVerdict verdict) {
    WalkPlan plan;
    plan.routeId = route.id;
    plan.transmitter = route.transmitter;
    plan.receivers = resolveReceivers(input.bench, route);
    plan.cyclicCards = cyclicReaderCards(input.map, route.id);
    // PCI-AFDX applies only to A664P7 routes, and then when the bench lists the route's line or
    // the tables carry the identifier in a PCI-AFDX list.
    plan.pciAfdx = route.type == "A664P7" &&
                   (input.bench.pciAfdxRouteLines.count(route.line) || inPciAfdxTables(input, route.id));
    const WalkResult walk = walkRoute(input, plan);
    recordWalk(verdict, walk, {plan.receivers.begin(), plan.receivers.end()}, "");
    // With a start problem the lost receivers keep what recordWalk set; otherwise each reason
    // becomes the first break diagnoseLoss finds along the route map's paths.
    for (LostReceiver& lost : verdict.lost)
        if (walk.startProblem.empty())
            lost.reason = diagnoseLoss(input, route, lost.receiver, plan.cyclicCards);
    return verdict;
}

// Traffic and application routes both fall through to the table walk; other kinds were already
// turned away by whyNotModelled.
RouteVerdict checkRoute(const CheckInput& input, const MapRoute& route, RouteVerdict verdict) {
    if (route.kind == kConfiguration)
        return checkConfigurationRoute(input, route, std::move(verdict));
    if (route.kind == kMemoryMapResponse)
        return checkMemoryMapResponses(input, route, std::move(verdict));
    if (route.kind == kStatusReport)
        return checkStatusReports(input, route, std::move(verdict));
    if (route.kind == kClockSync)
        return checkTsnClockRoute(input, route, std::move(verdict));
    return checkTrafficRoute(input, route, std::move(verdict));
}

} // namespace

// The first failing test wins: unknown kind, missing transmitter for a transmitted kind,
// transmitter not on the bench, then the first receiver not on the bench.
std::string whyNotModelled(const CheckInput& input, const MapRoute& route) {
    if (!contains(kModelledKinds, route.kind))
        return route.kind + kKindNotModelled;
    if (contains(kTransmittedKinds, route.kind) && route.transmitter.empty())
        return kNoTransmitter;
    if (!route.transmitter.empty() && !onBench(input.bench, route.transmitter))
        return kUnknownName + route.transmitter;
    for (const std::string& receiver : route.receivers)
        if (!onBench(input.bench, receiver))
            return kUnknownName + receiver;
    return {};
}

Verdicts checkConfiguration(const CheckInput& input) {
    Verdicts verdicts;
    verdicts.tableFaults = checkTables(input);
    for (const MapRoute& route : input.map.routes) {
        RouteVerdict verdict;
        verdict.id = route.id;
        // Identifier text "0x503" with name "LS" gives "0x503 LS"; an empty name leaves "0x503".
        verdict.label = route.idText + (route.name.empty() ? "" : " " + route.name);
        verdict.kind = route.kind;
        verdict.notModelled = whyNotModelled(input, route);
        // Verdicts not modelled are kept with only their reason so the report can list them.
        verdicts.routes.push_back(verdict.modelled() ? checkRoute(input, route, std::move(verdict))
                                                     : std::move(verdict));
    }
    // Chain verdicts come after all route-map routes, so reports list them last.
    for (RouteVerdict& chain : checkPtpChains(input))
        verdicts.routes.push_back(std::move(chain));
    return verdicts;
}

} // namespace korvan::verify
