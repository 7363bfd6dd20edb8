/*
 * Decides whether the bench document, the route map and the KTB describe one bench, and completes
 * the bench with ports the configurator adds. disagreement runs three comparisons in order and
 * returns the first reason: card names and types between bench and map, card identifiers and types
 * between map and decoded KTB, then each page range of the map against the raw KTB lines.
 * addConfiguratorPorts appends NIOS and servitude ports to the bench's port list, port index and
 * card port lists, so later lookups by name find them.
 */
#include "InputAgreement.h"

#include "HexText.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace korvan::verify {
namespace {

constexpr const char* kCardOnlyInBench = "the bench has a card the route map does not: ";
constexpr const char* kCardOnlyInMap = "the route map has a card the bench does not: ";
constexpr const char* kCardTypeDiffers = "the bench and the route map give different types to ";
constexpr const char* kIdNotInKtb = "the route map's card identifier is not in the KTB: ";
constexpr const char* kIdOnlyInKtb = "the KTB has a card identifier the route map does not: ";
constexpr const char* kIdTypeDiffers = "the KTB and the route map give different types to card ";
constexpr const char* kPageDiffers = "the KTB's page layout differs from the route map's ktb ranges: ";
constexpr std::string_view kBaseStationHeader = "// INIT BASE STATION ";
constexpr std::string_view kComsetHeader = "// INIT COMSET ";
constexpr std::string_view kBaseStationEnd = "0000000000000002";
constexpr std::string_view kComsetEnd = "0000000000000003";

std::string cardsDiffer(const Bench& bench, const RouteMap& map) {
    std::map<std::string, std::string> mapTypes;
    // Duplicate names in the map keep the last type.
    for (const MapCard& card : map.cards)
        mapTypes[card.name] = card.type;
    for (const BenchCard& card : bench.cards) {
        const auto found = mapTypes.find(card.name);
        if (found == mapTypes.end())
            return kCardOnlyInBench + card.name;
        if (found->second != card.type)
            return kCardTypeDiffers + card.name;
        // Matched entries are erased, so what remains after the loop is only in the map; std::map
        // keeps names sorted, so the first left over is reported.
        mapTypes.erase(found);
    }
    return mapTypes.empty() ? "" : kCardOnlyInMap + mapTypes.begin()->first;
}

std::string identifiersDiffer(const RouteMap& map, const cardmodel::Configuration& ram) {
    std::map<std::uint16_t, const MapCard*> byId;
    for (const MapCard& card : map.cards) {
        // Skipped cards are also not counted as present when the KTB's identifiers are checked
        // below.
        if (!card.isBenchCard() || card.id == 0)
            continue;
        byId[card.id] = &card;
        const cardmodel::CardTable* table = ram.card(card.id);
        if (!table)
            return kIdNotInKtb + hexText(card.id) + " (" + card.name + ")";
        if (table->type != card.type)
            return kIdTypeDiffers + hexText(card.id) + " (" + card.name + ")";
    }
    // Every KTB card identifier must belong to a counted map card; an unmatched 0x600 reports "...
    // does not: 0x600".
    for (const auto& [id, table] : ram.cards)
        if (!byId.count(id))
            return kIdOnlyInKtb + hexText(id);
    return {};
}

// Splits on LF and drops a trailing CR; a final newline adds no empty line while inner blank lines
// stay, so index plus one is the 1-based line number the pages use.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The number of a "0x..." field, or a value above 0xFFFF when it is none.
unsigned hexField(std::string_view text) {
    unsigned value = 0;
    // Everything after "0x" must be hex digits: "0x50Z" or a bare "0x" fail.
    if (text.substr(0, 2) != "0x")
        return 0x10000;
    const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0x10000;
}

// True when the line opens the page: its header names the page's card and comset.
bool opensPage(std::string_view line, const MapPage& page) {
    // Base-station header: prefix, card identifier; comset header: prefix, comset, blank, card
    // identifier. Only text up to the next blank is compared.
    const std::string_view prefix = page.baseStation ? kBaseStationHeader : kComsetHeader;
    if (line.substr(0, prefix.size()) != prefix)
        return false;
    std::string_view rest = line.substr(prefix.size());
    if (!page.baseStation) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos || hexField(rest.substr(0, blank)) != page.comset)
            return false;
        rest = rest.substr(blank + 1);
    }
    return hexField(rest.substr(0, rest.find(' '))) == page.cardId;
}

std::string pagesDiffer(const RouteMap& map, std::string_view ktbText) {
    const auto lines = splitLines(ktbText);
    for (const MapPage& page : map.ktbPages) {
        const std::string where =
            page.section + " " + hexText(page.cardId) +
            (page.baseStation ? " base station" : " comset " + std::to_string(page.comset)) + " at lines " +
            std::to_string(page.first) + "-" + std::to_string(page.last);
        // Ranges are 1-based and inclusive; a range outside the file is reported before any line
        // is read, which keeps the indexing below in bounds.
        if (page.first == 0 || page.last < page.first || page.last > lines.size())
            return kPageDiffers + where;
        const std::string_view end = lines[page.last - 1];
        // A page holds when its first line is its header and its last line is one of the two
        // end-marker words.
        if (!opensPage(lines[page.first - 1], page) || (end != kBaseStationEnd && end != kComsetEnd))
            return kPageDiffers + where;
    }
    return {};
}

} // namespace

std::string disagreement(const Bench& bench, const RouteMap& map, const cardmodel::Configuration& ram,
                         std::string_view ktbText) {
    // Later comparisons run only when the earlier ones agree, so one reason at most is returned.
    std::string why = cardsDiffer(bench, map);
    if (why.empty())
        why = identifiersDiffer(map, ram);
    if (why.empty())
        why = pagesDiffer(map, ktbText);
    return why;
}

void addConfiguratorPorts(Bench& bench, const RouteMap& map) {
    for (const MapCard& mapCard : map.cards) {
        const auto card = bench.cardIndex.find(mapCard.name);
        if (card == bench.cardIndex.end())
            continue;
        for (const MapPort& port : mapCard.ports) {
            const std::string prefix = mapCard.name + ".";
            // Only NIOS and SERVITUDE ports not yet on the bench, named "CARD." plus a non-empty
            // rest, are added; "CARD.NIOS" on card "CARD" gets bare name "NIOS".
            if ((port.type != "NIOS" && port.type != "SERVITUDE") || bench.portIndex.count(port.name) ||
                port.name.compare(0, prefix.size(), prefix) != 0 || port.name.size() == prefix.size())
                continue;
            BenchPort added;
            added.name = port.name;
            added.bareName = port.name.substr(prefix.size());
            added.type = port.type;
            added.phyNum = port.phyNum;
            added.card = card->second;
            // The new port's index is the size before push_back, so both indexes point at it once
            // it is appended.
            bench.portIndex.emplace(added.name, bench.ports.size());
            bench.cards[card->second].ports.push_back(bench.ports.size());
            bench.ports.push_back(std::move(added));
        }
    }
}

} // namespace korvan::verify
