#include "Checker.h"

#include "LossDiagnosis.h"
#include "RouteWalk.h"
#include "TableChecks.h"

#include <algorithm>

namespace korvan::verify {
namespace {

constexpr const char* kKindNotModelled = " routes are not modelled";
constexpr const char* kBusNotModelled = " routes (bus ports and labels) are not modelled";
constexpr const char* kNoTransmitter = "routes without a transmitter port are not modelled";
constexpr const char* kUnknownName = "names what the bench does not have: ";
constexpr const char* kPciAfdx = "routes through the PCI AFDX port tables are not modelled";

const std::vector<std::string> kModelledKinds = {"traffic", "application"};
const std::vector<std::string> kModelledTypes = {"KORVAN", "ETH", "A664P7", "TSN"};

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool contains(const std::vector<std::uint16_t>& list, std::uint16_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool onBench(const Bench& bench, const std::string& name) {
    return bench.findPort(name) || bench.findCard(name);
}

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

std::set<std::string> cyclicReaderCards(const RouteMap& map, std::uint16_t id) {
    std::set<std::string> cards;
    for (const MapApplication& application : map.applications)
        if (application.cyclic && contains(application.reads, id))
            cards.insert(application.card);
    return cards;
}

RouteVerdict walkOne(const CheckInput& input, const MapRoute& route, RouteVerdict verdict) {
    const auto receivers = resolveReceivers(input.bench, route);
    const auto cyclicCards = cyclicReaderCards(input.map, route.id);
    WalkResult walk = walkRoute(input, route, receivers, cyclicCards);
    for (const std::string& receiver : receivers) {
        if (walk.reached.count(receiver)) {
            verdict.reached.push_back(receiver);
        } else {
            const std::string reason = walk.startProblem.empty()
                                           ? diagnoseLoss(input, route, receiver, cyclicCards)
                                           : walk.startProblem;
            verdict.lost.push_back({receiver, reason});
        }
    }
    verdict.leaks = std::move(walk.leaks);
    verdict.loops = std::move(walk.loops);
    return verdict;
}

} // namespace

std::string whyNotModelled(const CheckInput& input, const MapRoute& route) {
    if (!contains(kModelledKinds, route.kind))
        return route.kind + kKindNotModelled;
    if (!contains(kModelledTypes, route.type))
        return route.type + kBusNotModelled;
    if (route.transmitter.empty())
        return kNoTransmitter;
    if (!onBench(input.bench, route.transmitter))
        return kUnknownName + route.transmitter;
    for (const std::string& receiver : route.receivers)
        if (!onBench(input.bench, receiver))
            return kUnknownName + receiver;
    if (route.type == "A664P7" && inPciAfdxTables(input, route.id))
        return kPciAfdx;
    return {};
}

Verdicts checkConfiguration(const CheckInput& input) {
    Verdicts verdicts;
    verdicts.tableFaults = checkTables(input);
    for (const MapRoute& route : input.map.routes) {
        RouteVerdict verdict;
        verdict.id = route.id;
        verdict.label = route.idText + (route.name.empty() ? "" : " " + route.name);
        verdict.kind = route.kind;
        verdict.notModelled = whyNotModelled(input, route);
        verdicts.routes.push_back(verdict.modelled() ? walkOne(input, route, std::move(verdict))
                                                     : std::move(verdict));
    }
    return verdicts;
}

} // namespace korvan::verify
