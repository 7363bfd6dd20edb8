/*
 * Renders the bench state as one JSON object: "cards" keyed by each card id's state key, holding
 * that id's load state, its bench card's name and the card's traffic, then "unbound", keyed by
 * card name, for bench cards not listed under an id. `cardStates` and `traffic` are indexed like
 * `topology.cards` and must have at least as many entries. Names pass through `jsonText` before
 * they are written.
 */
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
    // Shape: "delivered": N, "own": N, "dropped": {PORT: {REASON: COUNT}}, with the port and
    // reason maps written in their own iteration order.
    out << "\"delivered\": " << traffic.delivered << ", \"own\": " << traffic.own << ", \"dropped\": {";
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

std::string renderBenchStateJson(const std::vector<BenchState> &cardStates, const BenchTopology &topology,
                                 const std::vector<CardTraffic> &traffic) {
    // `emplace` keeps the first card for each id. If cards 0 and 2 both hold id 7, id 7 maps to
    // card 0, and the map orders ids ascending for the output.
    std::map<uint32_t, size_t> cardOfId;
    for (size_t card = 0; card < cardStates.size(); ++card)
        for (const auto &entry : cardStates[card].cards)
            cardOfId.emplace(entry.first, card);
    std::ostringstream out;
    out << "{\"cards\": {";
    const char *separator = "";
    for (const auto &[id, card] : cardOfId) {
        out << separator << '"' << stateKey(id) << "\": {" << cardStateFields(cardStates[card].cards.at(id))
            << ", \"name\": " << jsonText(topology.cards[card].name) << ", " << trafficFields(traffic[card])
            << '}';
        separator = ", ";
    }
    out << "}, \"unbound\": {";
    separator = "";
    for (size_t card = 0; card < topology.cards.size(); ++card) {
        const auto &held = cardStates[card].cards;
        // A card is skipped here only when its first held id maps back to it. In the example above
        // card 2 fails that test and is listed by name; a card holding no id is always listed.
        if (!held.empty() && cardOfId.at(held.begin()->first) == card)
            continue;
        out << separator << jsonText(topology.cards[card].name) << ": {" << trafficFields(traffic[card])
            << '}';
        separator = ", ";
    }
    out << "}}\n";
    return out.str();
}

} // namespace korvan::vcard
