/*
 * Writes the model as WOPANets XML: a network element, then one node per cabled card, one link per
 * document link whose ports both resolve, and one flow per route with a BAG and at least one
 * target. The constructor maps every card to its "equipment.card" name and every port to its card.
 * Later lookups use map::at, so a port or card outside the system's equipments throws
 * std::out_of_range. render builds out_ and moves it out, so a writer serves one render.
 */
#include "timing/WopanetsExport.h"

#include "model/MarkupText.h"
#include "model/RouteDescription.h"
#include "model/System.h"

#include <cstdio>
#include <map>
#include <set>

namespace mwr {

namespace {

const char* const XML_PROLOGUE = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char* const FIFO = "FIRST_IN_FIRST_OUT";
// Bytes a payload takes more on the wire: 47 of AFDX headers and check sequence, 20 of
// preamble, start delimiter and gap. With max-payload = lmax - 47 the tools see the same
// (lmax + 20) bytes on the wire as this model.
const int OVERHEAD_BYTES = 67;
// The AFDX header and check sequence bytes deducted from a frame length to get its payload.
const int HEADER_BYTES = 47;

// A value outside the four cases falls to "1Gbps".
const char* capacityText(PortSpeed speed) {
    switch (speed) {
    case PortSpeed::SPEED_10M:
        return "10Mbps";
    case PortSpeed::SPEED_100M:
        return "100Mbps";
    case PortSpeed::SPEED_1G:
        return "1Gbps";
    case PortSpeed::SPEED_10G:
        return "10Gbps";
    }
    return "1Gbps";
}

std::string attribute(const char* name, const std::string& value) {
    // Only the value is escaped; attribute names are always literal constants here.
    return std::string(" ") + name + "=\"" + markupEscaped(value) + "\"";
}

bool isSwitch(const Card& card) {
    return card.type == TYPE_CARD::KorvanBS || card.type == TYPE_CARD::KorvanLS;
}

int payloadOf(unsigned length) {
    // lmax 1518 gives 1471; a length of 47 or less gives 0.
    return length > static_cast<unsigned>(HEADER_BYTES) ? static_cast<int>(length) - HEADER_BYTES : 0;
}

class WopanetsWriter {
public:
    WopanetsWriter(const System& system, const BenchTiming& timing) : system_(system), timing_(timing) {
        for (const auto& equipment : system_.equipments)
            for (const auto& card : equipment->cards) {
                cardNames_[card.get()] = equipment->name + "." + card->name;
                for (const auto& port : card->ports)
                    cardOf_[port.get()] = card.get();
            }
    }

    std::string render(const std::string& networkName, double latencyUs) {
        out_ = XML_PROLOGUE;
        out_ += "<elements>\n";
        out_ += "  <network" + attribute("name", networkName) +
                attribute("overhead", std::to_string(OVERHEAD_BYTES)) +
                attribute("shortest-path-policy", "DIJKSTRA") + attribute("technology", "AFDX") +
                attribute("transmission-capacity", networkCapacity()) + attribute("x-type", "FULL") + "/>\n";
        writeNodes(latencyUs);
        writeLinks();
        // Routes without a BAG have no period to export and are skipped.
        for (size_t i = 0; i < timing_.flows.size(); ++i)
            if (timing_.network.flows[i].bagMs > 0)
                writeFlow(i);
        out_ += "</elements>\n";
        return std::move(out_);
    }

private:
    const Card* cardOf(const Port* port) const { return cardOf_.at(port); }

    // The speed of the first document link whose first port resolves, else 1Gbps.
    std::string networkCapacity() const {
        for (const auto& link : system_.links)
            if (const Port* port = system_.getPortForPathname(link.first))
                return capacityText(port->speed);
        return capacityText(PortSpeed::SPEED_1G);
    }

    // Cards with a cable, in bench order, each with the speed of its first cabled port.
    void writeNodes(double latencyUs) {
        char latency[32];
        // %g drops trailing zeros, so 16.0 is written as "16".
        std::snprintf(latency, sizeof latency, "%g", latencyUs);
        for (const auto& equipment : system_.equipments)
            for (const auto& card : equipment->cards) {
                const Port* cabled = nullptr;
                // The card's first cabled port in port order sets the node's capacity; a card with
                // none is left out.
                for (const auto& port : card->ports)
                    if (port->linkedPort != nullptr && cabled == nullptr)
                        cabled = port.get();
                if (cabled == nullptr)
                    continue;
                const std::string common =
                    attribute("name", cardNames_.at(card.get())) + attribute("service-policy", FIFO);
                const std::string capacity = attribute("transmission-capacity", capacityText(cabled->speed));
                if (isSwitch(*card))
                    out_ += "  <switch" + common + attribute("tech-latency", latency) +
                            attribute("switching-technique", "STORE_AND_FORWARD") + capacity + "/>\n";
                else
                    out_ += "  <station" + common + capacity + "/>\n";
            }
    }

    void writeLinks() {
        // Links are named by document position, so an unresolved link leaves a gap in the
        // numbering. The capacity is the from port's speed.
        for (size_t i = 0; i < system_.links.size(); ++i) {
            const Port* from = system_.getPortForPathname(system_.links[i].first);
            const Port* to = system_.getPortForPathname(system_.links[i].second);
            if (from == nullptr || to == nullptr)
                continue;
            out_ += "  <link" + attribute("name", "link" + std::to_string(i + 1)) +
                    attribute("from", cardNames_.at(cardOf(from))) +
                    attribute("fromPort", std::to_string(from->phyNum)) +
                    attribute("to", cardNames_.at(cardOf(to))) +
                    attribute("toPort", std::to_string(to->phyNum)) +
                    attribute("transmission-capacity", capacityText(from->speed)) + "/>\n";
        }
    }

    // One target per receiver, along the first recorded path that reaches it over a cable; the
    // source is the transmitter's card.
    void writeFlow(size_t index) {
        const Route& route = *timing_.flows[index];
        const TimingFlowInput& input = timing_.network.flows[index];
        const std::string source = route.transmitter.equipment + "." + route.transmitter.card;
        std::string targets;
        std::set<size_t> written;
        for (const TimingPathInput& path : input.paths) {
            // Only the first path to each receiver is written; empty paths are skipped.
            if (path.ports.empty() || !written.insert(path.receiver).second)
                continue;
            // Paths record no hop inside an Extern transmitter: its first card is then a node.
            const std::string first = cardNames_.at(cardOf(timing_.ports[path.ports.front()]));
            // When the first counted port is not on the source card, that card is added as the
            // first node.
            std::string nodes = first != source ? "      <path" + attribute("node", first) + "/>\n" : "";
            // Each crossed port's cable leads to the next node, so the far card of every
            // linkedPort is listed in order.
            for (size_t port : path.ports)
                nodes = nodes + "      <path" +
                        attribute("node", cardNames_.at(cardOf(timing_.ports[port]->linkedPort))) + "/>\n";
            // The target is the card at the far end of the last crossed port.
            const std::string receiver = cardNames_.at(cardOf(timing_.ports[path.ports.back()]->linkedPort));
            targets += "    <target" + attribute("name", receiver) + ">\n" + nodes + "    </target>\n";
        }
        // A route with no writable path produces no flow element.
        if (targets.empty())
            return;
        // The BAG serves as both period and deadline.
        const std::string period = std::to_string(input.bagMs);
        out_ += "  <flow" + attribute("name", routeIdText(route.korvanId)) + attribute("source", source) +
                attribute("max-payload", std::to_string(payloadOf(route.lmax))) +
                attribute("min-payload", std::to_string(payloadOf(route.lmin))) +
                attribute("period", period) + attribute("jitter", std::to_string(route.jitter)) +
                attribute("deadline", period) + attribute("priority", "Low") + ">\n" + targets +
                "  </flow>\n";
    }

    const System& system_;
    const BenchTiming& timing_;
    std::map<const Card*, std::string> cardNames_;
    std::map<const Port*, const Card*> cardOf_;
    std::string out_;
};

} // namespace

std::string renderWopanets(const System& system, const BenchTiming& timing, const std::string& networkName) {
    return WopanetsWriter(system, timing).render(networkName, timing.network.forwardLatencyUs);
}

} // namespace mwr
