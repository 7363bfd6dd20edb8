/*
 * Turns the verdicts into the checker's text and JSON reports. faultLines and warningLines build
 * one line per finding, route findings first, then table faults, whose routes are named by the
 * labels of the route verdicts. summarize counts routes per outcome and also counts those lines. A
 * route is ok only when it is modelled and has no lost receiver, leak, loop, load-order finding or
 * table fault naming its identifier; twice findings are warnings and leave it ok. Both renderers
 * recompute lines and summary from the same verdicts.
 */
#include "Report.h"

#include "HexText.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace korvan::verify {
namespace {

using nlohmann::ordered_json;

constexpr const char* kLost = "lost";
constexpr const char* kLeak = "leak";
constexpr const char* kLoop = "loop";
constexpr const char* kStorage = "storage";
constexpr const char* kShared = "shared index";
constexpr const char* kNotModelled = "not modelled";
constexpr const char* kLoadOrder = "load order";
constexpr const char* kReportDropped = "report dropped";
constexpr const char* kTwice = "twice";
constexpr const char* kStatusReportKind = "status report";

// A status report that does not reach the monitor port is dropped on its way.
const char* lostWord(const RouteVerdict& route) {
    return route.kind == kStatusReportKind ? kReportDropped : kLost;
}

// Empty without a source, so single-walk routes read "... not reached: reason".
std::string fromText(const LostReceiver& lost) { return lost.from.empty() ? "" : " from " + lost.from; }

const char* kindName(TableFault::Kind kind) {
    // Any kind other than MissingStorage is reported as a shared index.
    return kind == TableFault::Kind::MissingStorage ? kStorage : kShared;
}

std::map<std::uint16_t, std::string> labelsById(const Verdicts& verdicts) {
    std::map<std::uint16_t, std::string> labels;
    for (const RouteVerdict& route : verdicts.routes)
        labels.emplace(route.id, route.label);
    return labels;
}

std::string routeList(const TableFault& fault, const std::map<std::uint16_t, std::string>& labels) {
    std::string text;
    // Routes 0x503 labelled "0x503 LS" and unlabelled 0x7ff read "0x503 LS and 0x7ff".
    for (std::uint16_t id : fault.routes) {
        if (!text.empty())
            text += " and ";
        const auto label = labels.find(id);
        text += label == labels.end() ? hexText(id) : label->second;
    }
    return text;
}

std::set<std::uint16_t> routesWithTableFaults(const Verdicts& verdicts) {
    std::set<std::uint16_t> ids;
    for (const TableFault& fault : verdicts.tableFaults)
        ids.insert(fault.routes.begin(), fault.routes.end());
    return ids;
}

std::vector<std::string> faultLines(const Verdicts& verdicts) {
    std::vector<std::string> lines;
    for (const RouteVerdict& route : verdicts.routes) {
        // Lost receivers of status report routes are written as "report dropped".
        for (const LostReceiver& lost : route.lost)
            lines.push_back(std::string(lostWord(route)) + ": " + route.label + ": " + lost.receiver +
                            " not reached" + fromText(lost) + ": " + lost.reason);
        for (const Leak& leak : route.leaks)
            lines.push_back(std::string(kLeak) + ": " + route.label + ": frames sent out of " + leak.port +
                            ": " + leak.reason);
        for (const std::string& port : route.loops)
            lines.push_back(std::string(kLoop) + ": " + route.label + ": frames come back to " + port);
        for (const LoadOrder& order : route.loadOrder)
            lines.push_back(std::string(kLoadOrder) + ": " + route.label + ": " + order.card +
                            " is configured through " + order.crossed + ", which is loaded after it");
    }
    const auto labels = labelsById(verdicts);
    for (const TableFault& fault : verdicts.tableFaults)
        lines.push_back(std::string(kindName(fault.kind)) + ": " + routeList(fault, labels) + ": " +
                        fault.text);
    return lines;
}

std::vector<std::string> warningLines(const Verdicts& verdicts) {
    std::vector<std::string> lines;
    for (const RouteVerdict& route : verdicts.routes)
        for (const std::string& receiver : route.twice)
            lines.push_back(std::string(kTwice) + ": " + route.label + ": " + receiver +
                            " is reached along two paths or more: every frame arrives twice");
    return lines;
}

// The counts of the findings a bench seldom has follow only when there are some.
std::string extraCount(std::size_t count, const char* word) {
    // A count of 0 adds nothing; 2 load-order routes add ", 2 load order".
    return count ? ", " + std::to_string(count) + " " + word : "";
}

std::string summaryLine(const Summary& summary) {
    // For example "12 routes: 9 ok, 1 lost, 0 leaked, 0 looped, 2 not modelled".
    return std::to_string(summary.routes) + " routes: " + std::to_string(summary.ok) + " ok, " +
           std::to_string(summary.lost) + " lost, " + std::to_string(summary.leaked) + " leaked, " +
           std::to_string(summary.looped) + " looped, " + std::to_string(summary.notModelled) +
           " not modelled" + extraCount(summary.loadOrder, kLoadOrder) +
           extraCount(summary.reportsDropped, "reports dropped") + extraCount(summary.twice, kTwice);
}

std::string status(const RouteVerdict& route, const std::set<std::uint16_t>& tableFaulty) {
    if (!route.modelled())
        return kNotModelled;
    const bool clean = route.lost.empty() && route.leaks.empty() && route.loops.empty() &&
                       route.loadOrder.empty() && !tableFaulty.count(route.id);
    return clean ? "ok" : "fault";
}

} // namespace

Summary summarize(const Verdicts& verdicts) {
    Summary summary;
    const auto tableFaulty = routesWithTableFaults(verdicts);
    summary.routes = verdicts.routes.size();
    for (const RouteVerdict& route : verdicts.routes) {
        const std::string state = status(route, tableFaulty);
        // A route with several kinds of finding counts once in each, so these counts need not add
        // up to the route count.
        summary.ok += state == "ok";
        summary.notModelled += !route.modelled();
        summary.lost += !route.lost.empty();
        summary.leaked += !route.leaks.empty();
        summary.looped += !route.loops.empty();
        summary.loadOrder += !route.loadOrder.empty();
        // Dropped reports count each lost receiver, not each route.
        summary.reportsDropped += route.kind == kStatusReportKind ? route.lost.size() : 0;
        summary.twice += !route.twice.empty();
    }
    // Fault and warning totals count lines, rebuilt here only to count them.
    summary.faults = faultLines(verdicts).size();
    summary.warnings = warningLines(verdicts).size();
    return summary;
}

std::string renderText(const Verdicts& verdicts) {
    std::string text;
    for (const std::string& line : faultLines(verdicts))
        text += line + "\n";
    for (const std::string& line : warningLines(verdicts))
        text += line + "\n";
    // Not-modelled routes follow faults and warnings, and the summary line always ends the text.
    for (const RouteVerdict& route : verdicts.routes)
        if (!route.modelled())
            text += std::string(kNotModelled) + ": " + route.label + ": " + route.notModelled + "\n";
    return text + summaryLine(summarize(verdicts)) + "\n";
}

std::string renderJson(const Verdicts& verdicts) {
    const auto tableFaulty = routesWithTableFaults(verdicts);
    ordered_json routes = ordered_json::array();
    for (const RouteVerdict& route : verdicts.routes) {
        // Each entry carries every finding array, empty ones included; notModelled appears only
        // for routes not followed.
        ordered_json entry = {{"korvanId", hexText(route.id)},
                              {"label", route.label},
                              {"kind", route.kind},
                              {"status", status(route, tableFaulty)}};
        if (!route.modelled())
            entry["notModelled"] = route.notModelled;
        entry["reached"] = route.reached;
        entry["lost"] = ordered_json::array();
        for (const LostReceiver& lost : route.lost)
            entry["lost"].push_back(
                {{"receiver", lost.receiver}, {"from", lost.from}, {"reason", lost.reason}});
        entry["leaks"] = ordered_json::array();
        for (const Leak& leak : route.leaks)
            entry["leaks"].push_back({{"port", leak.port}, {"reason", leak.reason}});
        entry["loops"] = route.loops;
        entry["loadOrder"] = ordered_json::array();
        for (const LoadOrder& order : route.loadOrder)
            entry["loadOrder"].push_back({{"card", order.card}, {"crossed", order.crossed}});
        entry["twice"] = route.twice;
        routes.push_back(std::move(entry));
    }
    ordered_json tableFaults = ordered_json::array();
    for (const TableFault& fault : verdicts.tableFaults) {
        ordered_json ids = ordered_json::array();
        for (std::uint16_t id : fault.routes)
            ids.push_back(hexText(id));
        tableFaults.push_back({{"kind", kindName(fault.kind)},
                               {"routes", ids},
                               {"port", fault.port},
                               {"index", hexText(fault.index)},
                               {"text", fault.text}});
    }
    const Summary summary = summarize(verdicts);
    ordered_json document = {{"faults", faultLines(verdicts)},
                             {"warnings", warningLines(verdicts)},
                             {"routes", routes},
                             {"tableFaults", tableFaults},
                             {"summary",
                              {{"routes", summary.routes},
                               {"ok", summary.ok},
                               {"lost", summary.lost},
                               {"leaked", summary.leaked},
                               {"looped", summary.looped},
                               {"notModelled", summary.notModelled},
                               {"loadOrder", summary.loadOrder},
                               {"reportsDropped", summary.reportsDropped},
                               {"twice", summary.twice},
                               {"text", summaryLine(summary)}}}};
    // Two-space indent; ordered_json keeps keys in insertion order.
    return document.dump(2) + "\n";
}

} // namespace korvan::verify
