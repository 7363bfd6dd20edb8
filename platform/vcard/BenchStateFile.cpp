#include "vcard/BenchStateFile.h"

#include "vcard/StateFile.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace korvan::vcard {

namespace {

// A name from the bench document as a JSON string.
std::string jsonText(const std::string &text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string trafficFields(const CardTraffic &traffic) {
    std::ostringstream out;
    out << "\"delivered\": " << traffic.delivered << ", \"dropped\": {";
    const char *portSeparator = "";
    for (const auto &[port, reasons] : traffic.dropped) {
        out << portSeparator << jsonText(port) << ": {";
        const char *reasonSeparator = "";
        for (const auto &[reason, count] : reasons) {
            out << reasonSeparator << jsonText(reason) << ": " << count;
            reasonSeparator = ", ";
        }
        out << '}';
        portSeparator = ", ";
    }
    out << '}';
    return out.str();
}

} // namespace

std::string renderBenchStateJson(const BenchState &load, const BenchTopology &topology,
                                 const std::vector<std::optional<uint32_t>> &idOfCard,
                                 const std::vector<CardTraffic> &traffic) {
    std::map<uint32_t, size_t> cardOfId;
    for (size_t card = 0; card < idOfCard.size(); ++card)
        if (idOfCard[card])
            cardOfId[*idOfCard[card]] = card;
    std::ostringstream out;
    out << "{\"cards\": {";
    const char *separator = "";
    for (const auto &[id, state] : load.cards) {
        out << separator << '"' << stateKey(id) << "\": {" << cardStateFields(state);
        const auto bound = cardOfId.find(id);
        if (bound != cardOfId.end())
            out << ", \"name\": " << jsonText(topology.cards[bound->second].name) << ", "
                << trafficFields(traffic[bound->second]);
        else
            out << ", " << trafficFields(CardTraffic{});
        out << '}';
        separator = ", ";
    }
    out << "}, \"unbound\": {";
    separator = "";
    for (size_t card = 0; card < topology.cards.size(); ++card) {
        if (idOfCard[card])
            continue;
        out << separator << jsonText(topology.cards[card].name) << ": {" << trafficFields(traffic[card])
            << '}';
        separator = ", ";
    }
    out << "}}\n";
    return out.str();
}

} // namespace korvan::vcard
