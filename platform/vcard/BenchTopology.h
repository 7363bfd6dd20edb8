// The cards a bench-mode virtual card plays and the cables between them, taken from the bench
// document: every KorvanPCI, KorvanLS and KorvanBS card with its ports; Extern cards are only
// the far ends of cables. Hosts are the equipments holding KorvanPCI cards: each such card is
// reached through a socket of its own, in a folder named after its equipment.
#ifndef KORVAN_PLATFORM_BENCHTOPOLOGY_H
#define KORVAN_PLATFORM_BENCHTOPOLOGY_H

#include "BenchDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvan::vcard {

// A port of a bench card, by the indexes of its card and of the port within the card.
struct PortPlace {
    size_t card = 0;
    size_t port = 0;
    bool operator<(const PortPlace &other) const {
        return card != other.card ? card < other.card : port < other.port;
    }
    bool operator==(const PortPlace &other) const { return card == other.card && port == other.port; }
};

struct BenchCardPort {
    std::string name; // as in the bench document (KOR_1)
    unsigned phyNum = 0;
    bool isProcessor = false; // a PCI or ARM port: the card's own processor, not a cable
    bool isPci = false;
    std::optional<PortPlace> cable; // the port of a bench card at the other end
    bool leavesBench = false;       // cabled to an Extern card
    std::string externPeer;         // that Extern card's port, EQUIPMENT.CARD.PORT
};

struct BenchCard {
    std::string name;                 // EQUIPMENT.CARD
    std::string equipment;            // EQUIPMENT
    std::string type;                 // KorvanPCI, KorvanLS or KorvanBS
    std::vector<BenchCardPort> ports; // in document order
    // KorvanPCI cards: the PCI port frames enter from the host by, the card's number within
    // its equipment (korvanN.sock) and its place in BenchTopology::hostCards.
    std::optional<size_t> hostPort;
    int socketIndex = -1;
    size_t hostOrder = 0;

    bool isHost() const { return hostPort.has_value(); }
    // The first port of that physical number, or none.
    std::optional<size_t> portByPhyNum(unsigned phyNum) const;
};

struct BenchTopology {
    std::vector<BenchCard> cards;  // bench cards, in document order
    std::vector<size_t> hostCards; // the KorvanPCI cards, in document order
};

// The bench cards of a read bench; none with `error` set when it has no KorvanPCI card or
// one without PCI port (a host would have no way in).
std::optional<BenchTopology> makeTopology(const verify::Bench &bench, std::string &error);

// Reads the bench document; none with `error` naming the document when it cannot be read or
// is not a bench.
std::optional<BenchTopology> readTopology(const std::string &path, std::string &error);

} // namespace korvan::vcard

#endif
