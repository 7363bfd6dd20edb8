/*
 * Builds System benches from a small line-based text. Each line starts with "card", "link" or
 * "route", followed by space-separated words that define a card and its ports, a link, or a route
 * with options for its kind. configuredBench then sets the entry point and runs configureSystem.
 * recordsOrError and recordsOfCard render describeRouteRecords, and the former turns a thrown
 * message into "error: " text. An unknown line keyword, port flag or route option throws
 * std::invalid_argument.
 */
#include "bench_helpers.h"

#include "model/Conversions.h"
#include "model/PortKinds.h"
#include "model/RouteKinds.h"
#include "propagation/RouteRecordsView.h"
#include "support/CardBench.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace mwr::test {

namespace {
// getline keeps empty pieces between two separators, but a trailing separator adds no empty piece
// and empty text gives no pieces at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream stream(text);
    while (std::getline(stream, piece, separator))
        pieces.push_back(piece);
    return pieces;
}

// rfind at position 0 is a prefix test for "key="; whatever follows the "=" becomes the value,
// which may be empty. With key "vl", the word "vl=0x12" yields "0x12".
bool takeOption(const std::string& word, const std::string& key, std::string& value) {
    if (word.rfind(key + "=", 0) != 0)
        return false;
    value = word.substr(key.size() + 1);
    return true;
}

// Base 0 accepts decimal, "0x" hex and leading-zero octal, so "010" reads as 8; text that is not a
// number makes stoul throw.
unsigned number(const std::string& text) { return static_cast<unsigned>(std::stoul(text, nullptr, 0)); }

// ETH, A664P7 and TSN ports get their subclasses, so later flags can reach their own fields; every
// other type is a plain Port carrying that type.
std::unique_ptr<Port> makePort(e_port_type type) {
    switch (type) {
    case e_port_type::ETH:
        return std::make_unique<EthernetPort>();
    case e_port_type::A664P7:
        return std::make_unique<AfdxPort>();
    case e_port_type::TSN:
        return std::make_unique<TsnPort>();
    default:
        return std::make_unique<Port>(type);
    }
}

// Flags are tried in order. The net, side, loc and itf keys count only on an AfdxPort; on any
// other port they fall through to the throw. Their values are cut down to uint8_t.
void applyPortFlag(Port& port, const std::string& flag) {
    std::string value;
    PortSpeed speed;
    auto* afdx = dynamic_cast<AfdxPort*>(&port);
    if (flag == "bb")
        port.isBackbone = true;
    else if (flag == "ptp")
        port.ptpActive = true;
    else if (findPortSpeed(flag, speed))
        port.speed = speed;
    else if (takeOption(flag, "only", value))
        port.restrictivePorts = split(value, '|');
    else if (afdx != nullptr && takeOption(flag, "net", value))
        afdx->networkId = static_cast<uint8_t>(number(value));
    else if (afdx != nullptr && takeOption(flag, "side", value))
        afdx->sideId = static_cast<uint8_t>(number(value));
    else if (afdx != nullptr && takeOption(flag, "loc", value))
        afdx->locationId = static_cast<uint8_t>(number(value));
    else if (afdx != nullptr && takeOption(flag, "itf", value))
        afdx->interFaceId = static_cast<uint8_t>(number(value));
    else
        throw std::invalid_argument("unknown port flag " + flag);
}

// The line reads "card EQUIPMENT.CARD TYPE" followed by words. The card's number is the count of
// cards already in the equipment, so the first card gets 0. An "id=" word sets korvanId; any other
// word is name:type:phyNum with optional comma-separated flags, and parts.at throws if fewer than
// three parts are given.
void addCard(System& system, std::istringstream& words) {
    std::string dotted, type, word;
    words >> dotted >> type;
    const PathName name(dotted);
    Equipment& equipment = mwr_test::equipmentNamed(system, name.equipment);
    auto card = std::make_unique<Card>(name.card, type, static_cast<uint16_t>(equipment.cards.size()));
    while (words >> word) {
        std::string value;
        if (takeOption(word, "id", value)) {
            card->korvanId = static_cast<uint16_t>(number(value));
            continue;
        }
        const std::vector<std::string> parts = split(word, ':');
        auto port = makePort(Port::str2_port_type(parts.at(1)));
        port->name = parts.at(0);
        port->phyNum = static_cast<uint16_t>(number(parts.at(2)));
        if (parts.size() > 3)
            for (const std::string& flag : split(parts[3], ','))
                applyPortFlag(*port, flag);
        card->addPort(std::move(port));
    }
    equipment.addCard(std::move(card));
}

// Route kinds with a subclass get it, so their options can be applied; the remaining kinds get a
// plain Route whose type is set here.
std::unique_ptr<Route> makeRoute(RouteType type) {
    switch (type) {
    case RouteType::A664P7:
        return std::make_unique<AfdxRoute>();
    case RouteType::ETH:
        return std::make_unique<EthRoute>();
    case RouteType::TSN:
        return std::make_unique<TsnRoute>();
    case RouteType::DISCRET:
        return std::make_unique<DiscretRoute>();
    case RouteType::ARINC825:
        return std::make_unique<Arinc825Route>();
    case RouteType::ARINC429:
        return std::make_unique<Arinc429Route>();
    default: {
        auto route = std::make_unique<Route>();
        route->type = type;
        return route;
    }
    }
}

// Returns false for a word that is not an Ethernet option, so addRoute can still try its other
// readings. "mask" sets the source and destination masks alike, and MAC values are read as hex.
bool applyEthernetOption(EthMotherRoute& route, const std::string& word) {
    std::string value;
    if (word == "tcp")
        route.tcpSupport = true;
    else if (word == "udp")
        route.udpSupport = true;
    else if (word == "arp")
        route.arpSupport = true;
    else if (word == "icmp")
        route.icmpSupport = true;
    else if (takeOption(word, "ipsrc", value))
        route.ipSrc = IPV4toHex32(value);
    else if (takeOption(word, "ipdst", value))
        route.ipDst = IPV4toHex32(value);
    else if (takeOption(word, "mask", value))
        route.ipMaskSrc = route.ipMaskDst = IPV4toHex32(value);
    else if (takeOption(word, "macsrc", value))
        route.macSrc = std::stoull(value, nullptr, 16);
    else if (takeOption(word, "macdst", value))
        route.macDst = std::stoull(value, nullptr, 16);
    else
        return false;
    return true;
}

bool applyAfdxOption(AfdxRoute& route, const std::string& word) {
    std::string value;
    if (takeOption(word, "vl", value))
        route.vlNum = static_cast<uint16_t>(number(value));
    else if (word == "redundant")
        route.redundantVL = true;
    else if (word == "rm")
        route.redundancyManagement = true;
    else if (takeOption(word, "macsrc", value)) {
        route.macSrc = std::stoull(value, nullptr, 16);
        // macSrcSet records that a source MAC was given explicitly.
        route.macSrcSet = true;
    } else
        return false;
    return true;
}

// The line reads "route KIND TRANSMITTER" followed by words, and nbBuffers starts at 1 unless a
// "buffers=" word overrides it. Generic options are tried before kind-specific ones. Any remaining
// word without "=" but with a "." is taken as a receiver, so a misspelt flag without a dot throws.
void addRoute(System& system, std::istringstream& words) {
    std::string kind, transmitter, word;
    words >> kind >> transmitter;
    auto route = makeRoute(Route::str2trt(kind));
    route->transmitter = PathName(transmitter);
    route->nbBuffers = 1;
    while (words >> word) {
        std::string value;
        // Either cast is null when the route is not of that kind, which skips the matching option
        // set.
        auto* ethernet = dynamic_cast<EthMotherRoute*>(route.get());
        auto* afdx = dynamic_cast<AfdxRoute*>(route.get());
        if (takeOption(word, "id", value))
            route->korvanId = static_cast<uint16_t>(number(value));
        else if (takeOption(word, "app", value))
            route->producerAppName = value;
        else if (takeOption(word, "frame", value))
            route->frameSize = number(value);
        else if (takeOption(word, "buffers", value))
            route->nbBuffers = number(value);
        else if (takeOption(word, "storage", value))
            route->storageMethod = number(value);
        else if (word == "return")
            route->generateReturnRoute = true;
        else if (ethernet != nullptr && applyEthernetOption(*ethernet, word))
            continue;
        else if (afdx != nullptr && applyAfdxOption(*afdx, word))
            continue;
        else if (word.find('=') == std::string::npos && word.find('.') != std::string::npos)
            route->receivers.emplace_back(word);
        else
            throw std::invalid_argument("unknown route option " + word);
    }
    system.addRoute(std::move(route));
}
} // namespace

// Blank or whitespace-only lines are skipped.
std::unique_ptr<System> buildBench(const std::string& text) {
    auto system = std::make_unique<System>();
    for (const std::string& line : split(text, '\n')) {
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        if (keyword == "card")
            addCard(*system, words);
        else if (keyword == "link") {
            std::string first, second;
            words >> first >> second;
            // Link ends are stored as written; whether they exist is not checked here.
            system->links.emplace_back(PathName(first), PathName(second));
        } else if (keyword == "route")
            addRoute(*system, words);
        else
            throw std::invalid_argument("unknown bench line " + line);
    }
    return system;
}

// An empty entry leaves the system's entryPoint as it was.
std::unique_ptr<System> configuredBench(const std::string& text, const std::string& entry,
                                        TypeSystem typeSystem, bool withResponses) {
    auto system = buildBench(text);
    if (!entry.empty())
        system->entryPoint = PathName(entry);
    system->configureSystem(typeSystem, withResponses);
    return system;
}

std::string recordsOrError(const std::string& text, const std::string& entry, TypeSystem typeSystem,
                           bool withResponses) {
    return viewOrError(
        [&] { return describeRouteRecords(*configuredBench(text, entry, typeSystem, withResponses)); });
}

// thrownText reports a thrown message; when it returns empty text, the view's own result is
// returned.
std::string viewOrError(const std::function<std::string()>& view) {
    std::string text;
    const std::string error = thrownText([&] { text = view(); });
    return error.empty() ? text : "error: " + error;
}

// describeRouteRecords prints an unindented header per card and indents that card's records by two
// spaces. Each header switches inCard by matching cardLine followed by a space, so "H1/P1" matches
// "H1/P1 id=0x00" but not "H1/P10 ...".
std::string recordsOfCard(const System& system, const std::string& cardLine) {
    const std::string all = describeRouteRecords(system);
    std::string result;
    bool inCard = false;
    for (const std::string& line : split(all, '\n')) {
        if (line.rfind("  ", 0) != 0)
            inCard = line.rfind(cardLine + " ", 0) == 0;
        if (inCard)
            result += line + "\n";
    }
    return result;
}

} // namespace mwr::test
