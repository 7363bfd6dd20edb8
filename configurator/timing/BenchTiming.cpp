/*
 * Turns a System into the input of a network timing computation and keeps indexes to read the
 * result back. BenchMapper names every port, groups the recorded paths by route, and makes a flow
 * for each modelled route, with one path per recorded path and one receiver per distinct end port.
 * Routes that are not modelled go to an outside list with a reason. Ports get slot numbers in the
 * order paths first use them, and these are then renumbered into equipment, card and port order.
 * The renumbering must finish before computeTiming runs, and portTiming, flowTiming and
 * outsideReason look results up by pointer afterwards.
 */
#include "timing/BenchTiming.h"

#include "model/RouteDescription.h"
#include "model/System.h"

#include <cstdio>

namespace mwr {

namespace {

// The reason text of a route left out of the bench; the route description's kind follows it.
const char* const ADDED_BY_CONFIGURATOR = "added by the configurator: ";

// Bits per microsecond of each link speed, in the order of PortSpeed.
double rateOf(PortSpeed speed) {
    switch (speed) {
    case PortSpeed::SPEED_10M:
        return 10.0;
    case PortSpeed::SPEED_100M:
        return 100.0;
    case PortSpeed::SPEED_1G:
        return 1000.0;
    case PortSpeed::SPEED_10G:
        return 10000.0;
    }
    // Reached only for a speed value outside the listed cases; it gives a rate of 0.
    return 0.0;
}

// A port counts when a frame leaves by it onto a cable: the processor ports inside a card
// (PCI, ARM, NIOS) never do.
bool isCounted(const Port* port) {
    // A null port or a port with no linked port is never counted.
    return port != nullptr && port->linkedPort != nullptr && port->type != e_port_type::PCI &&
           port->type != e_port_type::ARM && port->type != e_port_type::NIOS;
}

// The port where a recorded path ends: the last hop's way out, else its way in.
const Port* lastPort(const Path& path) {
    if (path.empty())
        return nullptr;
    // An empty path yields null, which becomes a receiver with an empty name.
    return path.back().out != nullptr ? path.back().out : path.back().in;
}

// Only the routes of the document carry traffic that the bench's user shaped.
bool isModelled(const Route& route) { return route.place.known(); }

class BenchMapper {
public:
    BenchMapper(const System& system, BenchTiming& timing) : system_(system), timing_(timing) {}

    void map() {
        for (const auto& equipment : system_.equipments)
            for (const auto& card : equipment->cards)
                for (const auto& port : card->ports) {
                    portNames_[port.get()] = equipment->name + "." + card->name + "." + port->name;
                    cardOf_[port.get()] = card.get();
                }
        // operator[] on this map gives a route with no recorded path an empty list, so its flow
        // has no paths.
        std::map<const Route*, std::vector<const Path*>> paths;
        for (const RecordedPath& recorded : system_.recordedPaths)
            paths[recorded.route].push_back(&recorded.path);
        for (const auto& route : system_.routes) {
            if (!isModelled(*route)) {
                const RouteDescription description = describeRoute(*route);
                // The index is taken before push_back, so it is the position of the new entry.
                timing_.outsideIndex[route.get()] = timing_.outside.size();
                timing_.outside.push_back({route.get(), ADDED_BY_CONFIGURATOR + description.kind});
                continue;
            }
            addFlow(*route, paths[route.get()]);
        }
        addPortsInBenchOrder();
    }

private:
    void addFlow(const Route& route, const std::vector<const Path*>& paths) {
        TimingFlowInput flow;
        flow.name = routeIdText(route.korvanId) + " (" + route.place.name + ")";
        flow.bagMs = route.bag;
        // The frame length is lmax plus 20 bytes, in bits: lmax 100 gives 960.
        flow.frameBits = (static_cast<double>(route.lmax) + 20.0) * 8.0;
        const Card* transmitterCard = cardOfTransmitter(route);
        std::map<const Port*, size_t> receivers;
        for (const Path* path : paths) {
            TimingPathInput input;
            const Port* end = lastPort(*path);
            // Paths ending at the same port share a receiver index, and receivers are numbered in
            // the order first seen.
            auto found = receivers.find(end);
            if (found == receivers.end()) {
                found = receivers.emplace(end, flow.receivers.size()).first;
                // at throws std::out_of_range if the end port belongs to no card of the system.
                flow.receivers.push_back(end != nullptr ? portNames_.at(end) : std::string());
            }
            input.receiver = found->second;
            for (const Hop& hop : *path)
                if (isCounted(hop.out))
                    input.ports.push_back(portSlot(hop.out));
            if (!input.ports.empty() && transmitterCard != nullptr)
                input.fromTransmitterCard = cardOf_.at(used_[input.ports.front()]) == transmitterCard;
            flow.paths.push_back(std::move(input));
        }
        timing_.flowIndex[&route] = timing_.network.flows.size();
        timing_.flows.push_back(&route);
        timing_.network.flows.push_back(std::move(flow));
    }

    const Card* cardOfTransmitter(const Route& route) const {
        // The card is found by equipment and card name; the first match wins, and null comes back
        // when none matches.
        for (const auto& equipment : system_.equipments)
            if (equipment->name == route.transmitter.equipment)
                for (const auto& card : equipment->cards)
                    if (card->name == route.transmitter.card)
                        return card.get();
        return nullptr;
    }

    // Ports get a slot on first use; addPortsInBenchOrder renumbers them in bench order.
    size_t portSlot(const Port* port) {
        auto found = slots_.find(port);
        if (found != slots_.end())
            return found->second;
        slots_[port] = used_.size();
        used_.push_back(port);
        return used_.size() - 1;
    }

    void addPortsInBenchOrder() {
        // renumber maps each first-use slot to the port's position in bench order.
        std::vector<size_t> renumber(used_.size());
        for (const auto& equipment : system_.equipments)
            for (const auto& card : equipment->cards)
                for (const auto& port : card->ports) {
                    auto found = slots_.find(port.get());
                    if (found == slots_.end())
                        continue;
                    renumber[found->second] = timing_.ports.size();
                    timing_.portIndex[port.get()] = timing_.ports.size();
                    timing_.ports.push_back(port.get());
                    timing_.network.ports.push_back({portNames_.at(port.get()), rateOf(port->speed)});
                }
        // This runs after every flow is built, so each path's slots get rewritten once.
        for (TimingFlowInput& flow : timing_.network.flows)
            for (TimingPathInput& path : flow.paths)
                for (size_t& port : path.ports)
                    port = renumber[port];
    }

    const System& system_;
    BenchTiming& timing_;
    std::map<const Port*, std::string> portNames_;
    std::map<const Port*, const Card*> cardOf_;
    std::map<const Port*, size_t> slots_;
    std::vector<const Port*> used_;
};

} // namespace

const PortTiming* BenchTiming::portTiming(const Port& port) const {
    auto found = portIndex.find(&port);
    // Points into result, so it needs computeTiming to have run. A port that no path uses gives
    // null.
    return found != portIndex.end() ? &result.ports[found->second] : nullptr;
}

const FlowTiming* BenchTiming::flowTiming(const Route& route) const {
    auto found = flowIndex.find(&route);
    return found != flowIndex.end() ? &result.flows[found->second] : nullptr;
}

std::string BenchTiming::outsideReason(const Route& route) const {
    auto found = outsideIndex.find(&route);
    // A modelled route, or one unknown here, gives an empty string.
    return found != outsideIndex.end() ? outside[found->second].reason : std::string();
}

std::string thousandthsText(double value) {
    char text[48];
    // Fixed three decimals, rounded: 1.23456 gives "1.235".
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

BenchTiming analyseBenchTiming(const System& system, double forwardLatencyUs) {
    BenchTiming timing;
    timing.network.forwardLatencyUs = forwardLatencyUs;
    // The temporary mapper fills timing's network and indexes before computeTiming reads them.
    BenchMapper(system, timing).map();
    timing.result = computeTiming(timing.network);
    return timing;
}

} // namespace mwr
