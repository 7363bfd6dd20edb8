/*
 * Answers a text probe that asks whether a route map fits this bench and where frames of given
 * routes go on it. answerProbe reads request lines up to "end": "card NAME" lines collect the
 * map's cards, and "route ID TRANSMITTER" lines queue routes to trace. If the map's cards and the
 * bench's cards differ, the reply names the first difference and ends. Otherwise it answers "bench
 * ok", then traces each route from its transmitter's entry port with forwardFrameFrom, listing the
 * ports reached and the drops. Every reply ends with an "end" line.
 */
#include "vcard/BenchProbe.h"

#include "vcard/BenchForwarding.h"

#include <optional>
#include <set>
#include <sstream>

namespace korvan::vcard {

namespace {

// Prefixes of the mismatch reply; a missing-card or unknown-card text follows the first one.
const char *const kNotThisBench = "not this bench: ";
const char *const kNoSuchCard = "no card ";
const char *const kCardMissing = "the route map lacks ";

// A port leading out of the bench is named by its Extern peer; any other port is named
// "card.port".
std::string portName(const BenchTopology &topology, const PortPlace &place) {
    const BenchCardPort &port = topology.cards[place.card].ports[place.port];
    return port.leavesBench ? port.externPeer : topology.cards[place.card].name + "." + port.name;
}

// Where a frame from `transmitter` enters the bench: the bench card's own port, or the bench
// port cabled to that Extern port.
std::optional<PortPlace> entryOf(const BenchTopology &topology, const std::string &transmitter) {
    // Cards and ports are scanned in order, and the first port whose name equals the transmitter
    // decides the answer.
    for (size_t card = 0; card < topology.cards.size(); ++card) {
        const auto &ports = topology.cards[card].ports;
        for (size_t port = 0; port < ports.size(); ++port)
            if (portName(topology, PortPlace{card, port}) == transmitter)
                return ports[port].leavesBench ? std::optional<PortPlace>() : PortPlace{card, port};
    }
    for (size_t card = 0; card < topology.cards.size(); ++card) {
        const auto &ports = topology.cards[card].ports;
        for (size_t port = 0; port < ports.size(); ++port)
            if (ports[port].leavesBench && ports[port].externPeer == transmitter)
                return PortPlace{card, port};
    }
    return std::nullopt;
}

// Empty when the cards the route map knows are the bench's cards; otherwise why not.
std::string benchMismatch(const BenchTopology &topology, const std::set<std::string> &mapCards) {
    // Bench cards are checked first, so a card the map lacks is reported before a map card the
    // bench lacks. Only the first difference is returned, and repeated card lines in the request
    // count once.
    std::set<std::string> benchCards;
    for (const BenchCard &card : topology.cards) {
        benchCards.insert(card.name);
        if (!mapCards.count(card.name))
            return kCardMissing + card.name;
    }
    for (const std::string &name : mapCards)
        if (!benchCards.count(name))
            return kNoSuchCard + name;
    return {};
}

void answerRoute(const BenchTopology &topology, const std::vector<const cardmodel::CardTable *> &tablesOf,
                 const std::string &id, const std::string &transmitter, std::ostringstream &out) {
    out << "route " << id << '\n';
    auto entry = entryOf(topology, transmitter);
    // The route defaults to zero, but it is used only when parsing succeeds.
    unsigned long route = 0;
    try {
        // Base 0 takes decimal, "0x" hex or leading-zero octal, so "0x10" and "16" name the same
        // route; parsing stops at the first character that does not fit.
        route = std::stoul(id, nullptr, 0);
    } catch (const std::exception &) {
        // An id that does not parse is answered in the same way as an unknown transmitter.
        entry.reset();
    }
    if (!entry) {
        out << "no transmitter\n";
        return;
    }
    // The walk starts as if the frame came in by the entry port, so the entry port's own entry for
    // the route decides the first hop.
    const Journey journey = forwardFrameFrom(topology, tablesOf, static_cast<uint32_t>(route), *entry);
    for (const PortPlace &end : journey.ends)
        out << "reached " << portName(topology, end) << '\n';
    for (const Drop &drop : journey.drops)
        out << "lost " << topology.cards[drop.card].name << ' ' << drop.port << ": "
            << dropReasonText(drop.reason) << '\n';
}

} // namespace

std::string answerProbe(const BenchTopology &topology,
                        const std::vector<const cardmodel::CardTable *> &tablesOf,
                        const std::string &request) {
    std::istringstream in(request);
    std::set<std::string> mapCards;
    std::vector<std::pair<std::string, std::string>> routes;
    std::string line;
    // Reading stops at a line that is exactly "end" or at the end of input. Lines with any other
    // first word are ignored, and missing fields read as empty strings.
    while (std::getline(in, line) && line != "end") {
        std::istringstream fields(line);
        std::string word, first, second;
        fields >> word >> first >> second;
        if (word == "card")
            mapCards.insert(first);
        else if (word == "route")
            routes.emplace_back(first, second);
    }
    std::ostringstream out;
    const std::string mismatch = benchMismatch(topology, mapCards);
    if (!mismatch.empty()) {
        out << kNotThisBench << mismatch << "\nend\n";
        return out.str();
    }
    out << "bench ok\n";
    // Routes are answered in the order the request listed them, each under its own "route" line.
    for (const auto &[id, transmitter] : routes)
        answerRoute(topology, tablesOf, id, transmitter, out);
    out << "end\n";
    return out.str();
}

} // namespace korvan::vcard
