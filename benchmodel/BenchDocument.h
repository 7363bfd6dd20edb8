// The bench as the checker sees it: the cards, their ports with physical numbers and
// types, and the cables between ports, read straight from the bench document.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvan::verify {

struct BenchPort {
    std::string name;     // full name EQUIPMENT.CARD.PORT
    std::string bareName; // PORT
    std::string type;     // the document's portType: "PCI", "ARM", "KORVAN", ...
    unsigned phyNum = 0;
    std::string linkedTo; // full name of the port at the other end of its cable, or empty
    std::size_t card = 0; // index of its card in Bench::cards
};

struct BenchCard {
    std::string name;               // EQUIPMENT.CARD
    std::string type;               // "KorvanPCI", "KorvanLS", "KorvanBS", "Extern"
    std::string equipment;          // EQUIPMENT
    unsigned equipmentPhyNum = 0;   // eqpPhyNum (0 when the document gives none)
    unsigned phyNum = 0;            // cardPhyNum (0 when the document gives none)
    std::vector<std::size_t> ports; // indexes in Bench::ports, in document order

    bool hasTables() const { return type != "Extern"; }
};

struct Bench {
    std::vector<std::string> equipments; // eqpName of every EQUIPMENT element, in document order
    std::vector<BenchCard> cards;
    std::vector<BenchPort> ports;

    const BenchCard* findCard(const std::string& name) const;
    const BenchPort* findPort(const std::string& name) const;
    // The first port of the card with that physical number, or nullptr.
    const BenchPort* portByPhyNum(const BenchCard& card, unsigned phyNum) const;
    // The port that stands for the card's processor: its first PCI port on a KorvanPCI card,
    // its first ARM port on other cards; nullptr when it has none.
    const BenchPort* internalPort(const BenchCard& card) const;
    const BenchCard& cardOf(const BenchPort& port) const { return cards[port.card]; }

    // Removes the cable of a port (both ends); false when the port has none.
    bool cutCable(const std::string& portName);

    std::map<std::string, std::size_t> cardIndex, portIndex;
    // Document lines of the TRAFFIC_ROUTE elements of A664P7 routes that a host's AFDX end
    // system sends or receives through its PCI AFDX port tables (usePortA664P7 "Yes").
    std::set<int> pciAfdxRouteLines;
};

// Reads the bench document at `path`. On failure returns nothing and sets `error`.
std::optional<Bench> readBench(const std::string& path, std::string& error);

// True for ports that hand frames to the card's processor rather than to a cable.
bool isProcessorPort(const BenchPort& port);

} // namespace korvan::verify
