/*
 * Turns a read bench document into the BenchTopology the virtual bench plays. It first rejects
 * repeated equipment names. It then keeps only KorvanPCI, KorvanLS and KorvanBS cards, renumbered
 * in document order. Each port's cable is resolved to a bench port or marked as leaving the bench
 * for an Extern port, and finally each KorvanPCI card gets its PCI port and socket number.
 * `addCables` needs the document-to-bench index map from `addCards`, and both assume the ports of
 * each made card keep the document card's port order.
 */
#include "vcard/BenchTopology.h"

#include <map>
#include <set>

namespace korvan::vcard {

namespace {

const char *const kPciCard = "KorvanPCI";
const char *const kNoHostPort = "a KorvanPCI card without PCI port: ";
const char *const kBadDocument = "cannot read the bench ";
const char *const kNoHost = "no KorvanPCI card in the bench";
const char *const kTwoEquipments = "two equipments named ";
// The identity word keeps four bits of the equipment and card numbers.

bool isBenchCard(const verify::BenchCard &card) {
    // Any other type, Extern included, never becomes a bench card and only appears as the far end
    // of a cable.
    return card.type == kPciCard || card.type == "KorvanLS" || card.type == "KorvanBS";
}

BenchCardPort makePort(const verify::BenchPort &port) {
    BenchCardPort made;
    made.name = port.bareName;
    made.phyNum = port.phyNum;
    made.isProcessor = verify::isProcessorPort(port);
    // `numberHosts` picks the host port from this flag.
    made.isPci = port.type == "PCI";
    return made;
}

// Bench cards in document order, with the index each document card has among them.
std::map<size_t, size_t> addCards(const verify::Bench &bench, BenchTopology &topology) {
    // Maps document card index to bench card index: document cards [Extern, PCI, LS] give {1→0,
    // 2→1}.
    std::map<size_t, size_t> placeOfCard;
    for (size_t index = 0; index < bench.cards.size(); ++index) {
        const verify::BenchCard &card = bench.cards[index];
        if (!isBenchCard(card))
            continue;
        BenchCard made;
        made.name = card.name;
        made.equipment = card.equipment;
        made.type = card.type;
        // Port k of the made card is document port `card.ports[k]`; `addCables` relies on this to
        // write into `ports[k]`.
        for (size_t port : card.ports)
            made.ports.push_back(makePort(bench.ports[port]));
        placeOfCard[index] = topology.cards.size();
        topology.cards.push_back(std::move(made));
    }
    return placeOfCard;
}

void addCables(const verify::Bench &bench, const std::map<size_t, size_t> &placeOfCard,
               BenchTopology &topology) {
    for (const auto &[documentIndex, cardIndex] : placeOfCard) {
        const verify::BenchCard &card = bench.cards[documentIndex];
        for (size_t k = 0; k < card.ports.size(); ++k) {
            const verify::BenchPort &port = bench.ports[card.ports[k]];
            // A port whose `linkedTo` names no port stays without cable and does not leave the
            // bench.
            const verify::BenchPort *far = bench.findPort(port.linkedTo);
            if (!far)
                continue;
            BenchCardPort &made = topology.cards[cardIndex].ports[k];
            const auto farCard = placeOfCard.find(far->card);
            // The far card is not a bench card, so the frame leaves the bench and the far port's
            // full name is kept as its Extern peer.
            if (farCard == placeOfCard.end()) {
                made.leavesBench = true;
                made.externPeer = far->name;
                continue;
            }
            // The far port's index within its card is found by address in `bench.ports`. If no
            // entry matches, `cable` stays empty.
            const auto &farPorts = bench.cards[far->card].ports;
            for (size_t j = 0; j < farPorts.size(); ++j)
                if (&bench.ports[farPorts[j]] == far)
                    made.cable = PortPlace{farCard->second, j};
        }
    }
}

// Each equipment numbers its KorvanPCI cards from 0, in document order.
bool numberHosts(BenchTopology &topology, std::string &error) {
    std::map<std::string, int> perEquipment;
    for (size_t index = 0; index < topology.cards.size(); ++index) {
        BenchCard &card = topology.cards[index];
        if (card.type != kPciCard)
            continue;
        // The first PCI port in port order becomes the host port; the `!card.hostPort` condition
        // stops the search there.
        for (size_t k = 0; k < card.ports.size() && !card.hostPort; ++k)
            if (card.ports[k].isPci)
                card.hostPort = k;
        if (!card.hostPort) {
            error = kNoHostPort + card.name;
            return false;
        }
        // With KorvanPCI cards at bench indexes 0 (equipment A), 2 (B) and 3 (A), the socket
        // indexes are 0, 0, 1 and the host orders are 0, 1, 2.
        card.socketIndex = perEquipment[card.equipment]++;
        card.hostOrder = topology.hostCards.size();
        topology.hostCards.push_back(index);
    }
    // A bench with no KorvanPCI card fails, because nothing could be served.
    if (topology.hostCards.empty())
        error = kNoHost;
    return !topology.hostCards.empty();
}

} // namespace

// A linear scan in port order, so a repeated physical number returns the lower index.
std::optional<size_t> BenchCard::portByPhyNum(unsigned phyNum) const {
    for (size_t k = 0; k < ports.size(); ++k)
        if (ports[k].phyNum == phyNum)
            return k;
    return std::nullopt;
}

namespace {

// Each host's folder is named after its equipment, and cards after theirs: one name, one
// equipment.
bool equipmentsNamedOnce(const verify::Bench &bench, std::string &error) {
    std::set<std::string> seen;
    for (const std::string &name : bench.equipments) {
        // The first repeated name fails the bench, because two hosts would share one socket
        // folder.
        if (!seen.insert(name).second) {
            error = kTwoEquipments + name;
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<BenchTopology> makeTopology(const verify::Bench &bench, std::string &error) {
    // This runs before any card is made, so a rejected bench builds nothing.
    if (!equipmentsNamedOnce(bench, error))
        return std::nullopt;
    BenchTopology topology;
    const auto placeOfCard = addCards(bench, topology);
    addCables(bench, placeOfCard, topology);
    if (!numberHosts(topology, error))
        return std::nullopt;
    return topology;
}

std::optional<BenchTopology> readTopology(const std::string &path, std::string &error) {
    std::string reason;
    auto bench = verify::readBench(path, reason);
    // `reason` comes from whichever step failed, and the message always names the document's path.
    auto topology = bench ? makeTopology(*bench, reason) : std::nullopt;
    if (!topology)
        error = kBadDocument + path + ": " + reason;
    return topology;
}

} // namespace korvan::vcard
