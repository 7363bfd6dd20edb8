/*
 * Reads a bench XML document with tinyxml2 into a Bench. Each EQUIPMENT element's CARD elements
 * become cards, and each card's PORT elements become ports. PORTS_LINK elements then join ports by
 * full name, and TRAFFIC_ROUTE lines whose A664P7 parameters say usePortA664P7 "Yes" are recorded.
 * Cards and ports sit in flat vectors, with name-to-index maps filled as each one is appended.
 * Cables are read only after every card, because both ends must already be in portIndex. Reading
 * stops at the first failure, and the error names the attribute and its document line.
 */
#include "BenchDocument.h"

#include <tinyxml2.h>

namespace korvan::verify {
namespace {

constexpr const char* kUnreadable = "cannot read the bench document: ";
constexpr const char* kMissingPhysical = "no PHYSICAL_ARCHITECTURE/EQUIPMENTS_LIST element";
constexpr const char* kMissingAttribute = "missing attribute ";
constexpr const char* kBadPhyNum = "bad ";
constexpr const char* kUnknownLinkEnd = "a cable names an unknown port: ";

// An absent attribute reads as "", so optional attributes and empty ones look alike to callers.
const char* attribute(const tinyxml2::XMLElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? value : "";
}

// On absence, `value` is left untouched and the error names the attribute and the element's line.
bool requireAttribute(const tinyxml2::XMLElement& element, const char* name, std::string& value,
                      std::string& error) {
    if (!element.Attribute(name)) {
        error = std::string(kMissingAttribute) + name + " on line " + std::to_string(element.GetLineNum());
        return false;
    }
    value = element.Attribute(name);
    return true;
}

// A physical number attribute (hexadecimal); absent gives 0.
bool readPhyNum(const tinyxml2::XMLElement& element, const char* name, unsigned& value, std::string& error) {
    // An empty attribute also counts as absent, so `value` keeps the 0 that the structs default
    // to.
    const std::string text = attribute(element, name);
    if (text.empty())
        return true;
    try {
        // std::stoul in base 16 skips leading blanks, takes an optional "0x" and stops at the
        // first non-hex character, so "1Fzz" reads 0x1F. The mask keeps the low 16 bits, so
        // "12345" becomes 0x2345.
        value = static_cast<unsigned>(std::stoul(text, nullptr, 16)) & 0xFFFF;
    } catch (const std::exception&) {
        error =
            std::string(kBadPhyNum) + name + " " + text + " on line " + std::to_string(element.GetLineNum());
        return false;
    }
    return true;
}

// The port's index is ports.size() before the push, and it is stored in both portIndex and the
// card's list. emplace keeps the first index for a repeated full name, but the later port is still
// appended.
bool readPort(const tinyxml2::XMLElement& element, Bench& bench, std::size_t cardIndex, std::string& error) {
    BenchPort port;
    std::string phyNum;
    if (!requireAttribute(element, "portName", port.bareName, error) ||
        !requireAttribute(element, "portPhyNum", phyNum, error) ||
        !readPhyNum(element, "portPhyNum", port.phyNum, error))
        return false;
    // portType is optional; an absent one gives "", which isProcessorPort treats as a
    // non-processor port.
    port.type = attribute(element, "portType");
    port.name = bench.cards[cardIndex].name + "." + port.bareName;
    port.card = cardIndex;
    bench.portIndex.emplace(port.name, bench.ports.size());
    bench.cards[cardIndex].ports.push_back(bench.ports.size());
    bench.ports.push_back(std::move(port));
    return true;
}

// The equipment's eqpPhyNum is parsed again for every card, so a bad value fails on its first
// card.
bool readCard(const tinyxml2::XMLElement& element, const tinyxml2::XMLElement& equipment, Bench& bench,
              std::string& error) {
    BenchCard card;
    std::string name;
    if (!requireAttribute(element, "cardName", name, error) ||
        !readPhyNum(element, "cardPhyNum", card.phyNum, error) ||
        !readPhyNum(equipment, "eqpPhyNum", card.equipmentPhyNum, error))
        return false;
    card.equipment = attribute(equipment, "eqpName");
    card.name = card.equipment + "." + name;
    card.type = attribute(element, "cardType");
    // The card is pushed before its ports are read, because readPort builds each port's full name
    // from bench.cards[index].
    const std::size_t index = bench.cards.size();
    bench.cardIndex.emplace(card.name, index);
    bench.cards.push_back(std::move(card));
    // A card without PORTS_LIST simply has no ports.
    const auto* ports = element.FirstChildElement("PORTS_LIST");
    for (auto* port = ports ? ports->FirstChildElement("PORT") : nullptr; port;
         port = port->NextSiblingElement("PORT"))
        if (!readPort(*port, bench, index, error))
            return false;
    return true;
}

// A missing PORTS_LINKS_LIST means no cables. If either end is unknown the read fails, naming
// portName1 when both are unknown; an absent attribute looks up "" and fails the same way.
bool readLinks(const tinyxml2::XMLElement& physical, Bench& bench, std::string& error) {
    const auto* links = physical.FirstChildElement("PORTS_LINKS_LIST");
    for (auto* link = links ? links->FirstChildElement("PORTS_LINK") : nullptr; link;
         link = link->NextSiblingElement("PORTS_LINK")) {
        const std::string first = attribute(*link, "portName1");
        const std::string second = attribute(*link, "portName2");
        const auto a = bench.portIndex.find(first);
        const auto b = bench.portIndex.find(second);
        if (a == bench.portIndex.end() || b == bench.portIndex.end()) {
            error = kUnknownLinkEnd + (a == bench.portIndex.end() ? first : second);
            return false;
        }
        // A port named by several cables keeps the last one, as the configurator does.
        bench.ports[a->second].linkedTo = second;
        bench.ports[b->second].linkedTo = first;
    }
    return true;
}

// This step never fails: a missing LOGICAL_ARCHITECTURE or TRAFFIC_ROUTES_LIST leaves the set
// empty, and only the exact text "Yes" counts.
void readPciAfdxRoutes(const tinyxml2::XMLElement& root, Bench& bench) {
    const auto* logical = root.FirstChildElement("LOGICAL_ARCHITECTURE");
    const auto* routes = logical ? logical->FirstChildElement("TRAFFIC_ROUTES_LIST") : nullptr;
    for (auto* route = routes ? routes->FirstChildElement("TRAFFIC_ROUTE") : nullptr; route;
         route = route->NextSiblingElement("TRAFFIC_ROUTE")) {
        const auto* parameters = route->FirstChildElement("A664P7_PARAMETERS");
        if (parameters && std::string(attribute(*parameters, "usePortA664P7")) == "Yes")
            bench.pciAfdxRouteLines.insert(route->GetLineNum());
    }
}

} // namespace

const BenchCard* Bench::findCard(const std::string& name) const {
    const auto found = cardIndex.find(name);
    return found == cardIndex.end() ? nullptr : &cards[found->second];
}

const BenchPort* Bench::findPort(const std::string& name) const {
    const auto found = portIndex.find(name);
    return found == portIndex.end() ? nullptr : &ports[found->second];
}

// Scans the card's ports in document order, so among ports sharing a physical number the earliest
// wins.
const BenchPort* Bench::portByPhyNum(const BenchCard& card, unsigned phyNum) const {
    for (std::size_t index : card.ports)
        if (ports[index].phyNum == phyNum)
            return &ports[index];
    return nullptr;
}

// Takes the port of the wanted type with the lowest phyNum, not the earliest. With PCI ports
// numbered 3 then 1, it returns the one numbered 1. The strict < keeps the earlier of two equal
// numbers.
const BenchPort* Bench::internalPort(const BenchCard& card) const {
    const char* wanted = card.type == "KorvanPCI" ? "PCI" : "ARM";
    const BenchPort* best = nullptr;
    for (std::size_t index : card.ports)
        if (ports[index].type == wanted && (!best || ports[index].phyNum < best->phyNum))
            best = &ports[index];
    return best;
}

// The far end is cleared only if it still points back here. After cables A–B and A–C, A points to
// C and B to A, so cutting B clears B alone.
bool Bench::cutCable(const std::string& portName) {
    const auto found = portIndex.find(portName);
    if (found == portIndex.end() || ports[found->second].linkedTo.empty())
        return false;
    BenchPort& port = ports[found->second];
    const auto other = portIndex.find(port.linkedTo);
    if (other != portIndex.end() && ports[other->second].linkedTo == portName)
        ports[other->second].linkedTo.clear();
    port.linkedTo.clear();
    return true;
}

bool isProcessorPort(const BenchPort& port) { return port.type == "PCI" || port.type == "ARM"; }

// A missing root, PHYSICAL_ARCHITECTURE or EQUIPMENTS_LIST all give the same error. A bench is
// returned only when every equipment and card parses and every cable resolves.
std::optional<Bench> readBench(const std::string& path, std::string& error) {
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        error = std::string(kUnreadable) + document.ErrorStr();
        return std::nullopt;
    }
    const auto* root = document.RootElement();
    const auto* physical = root ? root->FirstChildElement("PHYSICAL_ARCHITECTURE") : nullptr;
    const auto* equipments = physical ? physical->FirstChildElement("EQUIPMENTS_LIST") : nullptr;
    if (!equipments) {
        error = kMissingPhysical;
        return std::nullopt;
    }
    Bench bench;
    for (auto* equipment = equipments->FirstChildElement("EQUIPMENT"); equipment;
         equipment = equipment->NextSiblingElement("EQUIPMENT")) {
        std::string name;
        if (!requireAttribute(*equipment, "eqpName", name, error))
            return std::nullopt;
        // An equipment's name is recorded even when it has no CARDS_LIST.
        bench.equipments.push_back(name);
        const auto* cards = equipment->FirstChildElement("CARDS_LIST");
        for (auto* card = cards ? cards->FirstChildElement("CARD") : nullptr; card;
             card = card->NextSiblingElement("CARD"))
            if (!readCard(*card, *equipment, bench, error))
                return std::nullopt;
    }
    if (!readLinks(*physical, bench, error))
        return std::nullopt;
    readPciAfdxRoutes(*root, bench);
    return bench;
}

} // namespace korvan::verify
