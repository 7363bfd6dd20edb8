/*
 * Renders a BenchTiming as CSV text: a route section with one line per model route and receiver,
 * then a port section with one line per model port, plus one warning per unbounded port. One index
 * i addresses the same route or port in timing.flows or timing.ports, in network and in result.
 */
#include "timing/TimingTable.h"

#include "model/Route.h"
#include "model/RouteDescription.h"

namespace mwr {

namespace {

const char* const ROUTE_HEADER = "route,name,receiver,boundUs,bagMs,largestDelayPort";
const char* const PORT_HEADER = "port,loadPercent,delayUs";
const char* const UNBOUNDED_CELL = "unbounded";
const char* const WARNING_PREFIX = "Warning : port ";
const char* const NO_BOUND = " has no delay bound: ";

// A cell is quoted when it holds a separator, a quote or a line end.
std::string cell(const std::string& text) {
    // Doubles inner quotes, so a"b,c becomes "a""b,c" in quotes.
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void addRouteLines(const BenchTiming& timing, size_t index, std::string& out) {
    const Route& route = *timing.flows[index];
    const TimingFlowInput& input = timing.network.flows[index];
    const FlowTiming& flow = timing.result.flows[index];
    for (size_t r = 0; r < input.receivers.size(); ++r) {
        const ReceiverTiming& receiver = flow.receivers[r];
        out +=
            routeIdText(route.korvanId) + "," + cell(route.place.name) + "," + cell(input.receivers[r]) + ",";
        // An unbounded route writes "unbounded" as its bound and leaves the port cell empty.
        out += flow.bounded ? thousandthsText(receiver.boundUs) : UNBOUNDED_CELL;
        out += "," + std::to_string(input.bagMs) + ",";
        // An empty path leaves the dominating port at NO_PORT, so the cell stays empty.
        if (flow.bounded && receiver.dominatingPort != NO_PORT)
            out += cell(timing.network.ports[receiver.dominatingPort].name);
        out += "\n";
    }
}

} // namespace

std::string renderTimingTable(const BenchTiming& timing) {
    std::string out = std::string(ROUTE_HEADER) + "\n";
    for (size_t i = 0; i < timing.flows.size(); ++i)
        addRouteLines(timing, i, out);
    out += std::string(PORT_HEADER) + "\n";
    for (size_t i = 0; i < timing.ports.size(); ++i) {
        const PortTiming& port = timing.result.ports[i];
        out += cell(timing.network.ports[i].name) + "," + thousandthsText(port.loadPercent) + ",";
        // Load and delay are both written to three decimals.
        out += port.bounded ? thousandthsText(port.delayUs) : UNBOUNDED_CELL;
        out += "\n";
    }
    return out;
}

std::vector<std::string> timingWarnings(const BenchTiming& timing) {
    std::vector<std::string> warnings;
    // Walks the ports in model index order, matching the port section.
    for (size_t i = 0; i < timing.ports.size(); ++i)
        if (!timing.result.ports[i].bounded)
            warnings.push_back(WARNING_PREFIX + timing.network.ports[i].name + NO_BOUND +
                               timing.result.ports[i].reason);
    return warnings;
}

} // namespace mwr
