/*
 * Runs the --probe command. It builds a text request from the route map and sends it to the
 * running bench through askBench. It then turns the answer into one outcome per route receiver,
 * prints them and picks the exit status. Requests and answers are matched by position, so
 * probeRequest and readProbeAnswer must walk map.routes in the same order with the same filter.
 */
#include "vcard/ProbeCommand.h"

#include "vcard/ProbeSocket.h"
#include "vcard/ProgramOutput.h"
#include "wire/CardPaths.h"

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace korvan::vcard {

namespace {

const char *const kCannotReadMap = "cannot read the route map ";
const char *const kNotThisBench = "not this bench: ";
const char *const kBadAnswer = "the bench's answer cannot be read";
const char *const kNotMapBench = "the route map is not the running bench's: ";
const char *const kNotReached = "not reached";
const char *const kNoTransmitter = "no transmitter on the bench";

// This is the one filter both for what is asked and for how answers are matched; a route failing
// it gets no request line and no outcome.
bool probed(const verify::MapRoute &route) {
    return (route.kind == "traffic" || route.kind == "application") && !route.transmitter.empty();
}

// What the bench said of one route.
struct RouteAnswer {
    std::set<std::string> reached;
    std::string firstLoss;
};

// Escapes only the quote and the backslash; every other character, control characters included, is
// copied unchanged.
std::string jsonText(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string lossOf(const RouteAnswer &answer) {
    return answer.firstLoss.empty() ? kNotReached : answer.firstLoss;
}

} // namespace

// For a map with bench card KOR_1 and route 0x1001 sent by T, the request is "card KOR_1\nroute
// 0x1001 T\nend\n"; serveProbe reads until that final "end" line.
std::string probeRequest(const verify::RouteMap &map) {
    std::ostringstream out;
    for (const verify::MapCard &card : map.cards)
        if (card.isBenchCard())
            out << "card " << card.name << '\n';
    for (const verify::MapRoute &route : map.routes)
        if (probed(route))
            out << "route " << route.idText << ' ' << route.transmitter << '\n';
    out << "end\n";
    return out.str();
}

bool readProbeAnswer(const verify::RouteMap &map, const std::string &answer,
                     std::vector<ProbeOutcome> &outcomes, std::string &error) {
    std::istringstream in(answer);
    std::string line;
    // The first line decides. "bench ok" goes on, and a "not this bench: REASON" line becomes the
    // map-mismatch error with REASON kept. Anything else, an empty answer included, is unreadable.
    if (!std::getline(in, line) || line != "bench ok") {
        error = line.rfind(kNotThisBench, 0) == 0
                    ? kNotMapBench + line.substr(std::string(kNotThisBench).size())
                    : kBadAnswer;
        return false;
    }
    std::vector<RouteAnswer> answers;
    while (std::getline(in, line) && line != "end") {
        // Each "route" line opens the next answer, and a line before any "route" line ends the
        // reading. Only the first "lost" line of a route is kept, and "no transmitter" overrides
        // it.
        if (line.rfind("route ", 0) == 0)
            answers.emplace_back();
        else if (answers.empty())
            break;
        else if (line.rfind("reached ", 0) == 0)
            answers.back().reached.insert(line.substr(8));
        else if (line.rfind("lost ", 0) == 0 && answers.back().firstLoss.empty())
            answers.back().firstLoss = "lost at " + line.substr(5);
        else if (line == "no transmitter")
            answers.back().firstLoss = kNoTransmitter;
    }
    size_t next = 0;
    for (const verify::MapRoute &route : map.routes) {
        if (!probed(route))
            continue;
        // The bench answered fewer routes than were probed; any extra answers are ignored.
        if (next == answers.size()) {
            error = kBadAnswer;
            return false;
        }
        const RouteAnswer &got = answers[next++];
        for (const std::string &receiver : route.receivers)
            outcomes.push_back({route.idText, receiver, got.reached.count(receiver) ? "" : lossOf(got)});
    }
    return true;
}

std::string renderProbe(const std::vector<ProbeOutcome> &outcomes, bool json) {
    size_t delivered = 0;
    for (const ProbeOutcome &outcome : outcomes)
        delivered += outcome.lostAt.empty() ? size_t{1} : size_t{0};
    const size_t lost = outcomes.size() - delivered;
    std::ostringstream out;
    if (json) {
        out << "{\"receivers\": [";
        const char *separator = "";
        for (const ProbeOutcome &outcome : outcomes) {
            out << separator << "{\"route\": " << jsonText(outcome.route)
                << ", \"receiver\": " << jsonText(outcome.receiver)
                << ", \"delivered\": " << (outcome.lostAt.empty() ? "true" : "false");
            if (!outcome.lostAt.empty())
                out << ", \"lost\": " << jsonText(outcome.lostAt);
            out << '}';
            separator = ", ";
        }
        out << "], \"delivered\": " << delivered << ", \"lost\": " << lost << "}\n";
        return out.str();
    }
    for (const ProbeOutcome &outcome : outcomes)
        out << outcome.route << ' ' << outcome.receiver << ' '
            << (outcome.lostAt.empty() ? std::string("delivered") : outcome.lostAt) << '\n';
    out << "probe: " << outcomes.size() << " receivers, " << delivered << " delivered, " << lost << " lost\n";
    return out.str();
}

int runProbe(const std::string &routesPath, bool json) {
    std::ifstream file(routesPath);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    // A file that cannot be opened skips parsing and leaves error empty, so the message then names
    // only the path.
    const auto map = file ? verify::parseRouteMap(text.str(), error) : std::nullopt;
    if (!map)
        return fail(kCannotReadMap + routesPath + (error.empty() ? "" : ": " + error), kExitUsage);
    const auto answer = askBench(wire::cardDirectory() + "/" + kProbeSocketName, probeRequest(*map), error);
    if (!answer)
        return fail(error);
    std::vector<ProbeOutcome> outcomes;
    if (!readProbeAnswer(*map, *answer, outcomes, error))
        return fail(error, error == kBadAnswer ? kExitFailure : kExitUsage);
    std::cout << renderProbe(outcomes, json);
    for (const ProbeOutcome &outcome : outcomes)
        if (!outcome.lostAt.empty())
            return kExitFailure;
    return 0;
}

} // namespace korvan::vcard
