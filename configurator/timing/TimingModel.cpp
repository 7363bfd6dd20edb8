/*
 * Computes a delay bound for every used output port and an end-to-end bound for every flow
 * receiver of a TimingNetwork. A one-shot TimingSolver first indexes each crossing of a port by a
 * flow path and derives port latencies and a predecessor graph from consecutive ports. It then
 * checks loads, marking ports without a bound before any delay is computed. Next it evaluates
 * ports in topological order, so each one sees the settled delays upstream. Ports on or behind a
 * cycle are iterated to a fixpoint. Finally the port delays are summed along each flow's paths,
 * and an unbounded port passes on as an infinite delay with a reason text.
 */
#include "timing/TimingModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <set>

namespace mwr {

namespace {

// An infinite delay marks a port without a bound; any sum that includes it stays infinite, which
// is how delayBefore and the isinf checks detect it.
const double UNBOUNDED = std::numeric_limits<double>::infinity();
// BAGs are in milliseconds while rates and delays are in bits per microsecond and microseconds,
// hence this factor in flowRate.
const double US_PER_MS = 1000.0;

// Fragments joined into reason texts, for example PORT_WORD + name + CARRIES_ROUTE + route +
// WITHOUT_BAG.
const char* const PORT_WORD = "port ";
const char* const CARRIES_ROUTE = " carries route ";
const char* const WITHOUT_BAG = ", which has no BAG";
const char* const OVERLOADED = " is overloaded: its routes need ";
const char* const OVERLOAD_ROUTES = "% of its rate (routes ";
const char* const ROUTE_WORD = "route ";
const char* const REACHES_PORT = " reaches port ";
const char* const UNBOUNDED_FROM = " with an unbounded burst from port ";
const char* const ON_CYCLE = " lies on a cycle of paths whose delays do not settle within ";
const char* const ROUNDS = " rounds";

// One crossing of a port by a flow: the path and the place of the port in it.
struct Crossing {
    // Index into net_.flows; path indexes that flow's paths and position indexes that path's
    // ports.
    size_t flow;
    size_t path;
    size_t position;
};

// Three decimals, so a load of 150 reads "150.000" in the overload reason.
std::string percentText(double percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", percent);
    return text;
}

// result_ is moved out by solve, so one solver serves a single solve call.
class TimingSolver {
public:
    // Every per-port array is sized by the port count, and path port indices are used on them
    // directly.
    explicit TimingSolver(const TimingNetwork& network) : net_(network) {
        result_.ports.resize(net_.ports.size());
        result_.flows.resize(net_.flows.size());
        delay_.assign(net_.ports.size(), 0.0);
        crossings_.resize(net_.ports.size());
        next_.resize(net_.ports.size());
        indegree_.assign(net_.ports.size(), 0);
    }

    // The order is needed: collectCrossings fills crossings_, latencies, next_ and indegree_,
    // which the later steps read, and checkPorts marks ports unbounded before any evaluation so
    // that their infinite delay reaches the ports downstream.
    TimingResult solve() {
        collectCrossings();
        checkPorts();
        const std::vector<size_t> rest = evaluateInOrder();
        if (!rest.empty())
            iterateCycle(rest);
        // Only bounded ports receive a delay; unbounded ones keep delayUs 0 and carry their reason
        // instead.
        for (size_t port = 0; port < result_.ports.size(); ++port)
            if (result_.ports[port].bounded)
                result_.ports[port].delayUs = delay_[port];
        for (size_t flow = 0; flow < net_.flows.size(); ++flow)
            boundFlow(flow);
        return std::move(result_);
    }

private:
    // Crossings are appended in flow, path and position order, so the crossings of one flow lie
    // next to each other in crossings_[port], which evaluate relies on.
    void collectCrossings() {
        std::set<std::pair<size_t, size_t>> edges;
        for (size_t f = 0; f < net_.flows.size(); ++f) {
            const auto& paths = net_.flows[f].paths;
            for (size_t p = 0; p < paths.size(); ++p) {
                const auto& ports = paths[p].ports;
                for (size_t i = 0; i < ports.size(); ++i) {
                    crossings_[ports[i]].push_back({f, p, i});
                    PortTiming& port = result_.ports[ports[i]];
                    port.used = true;
                    // A port gets the forwarding latency when any path crosses it other than as
                    // the first port leaving a transmitter card, and it is never reset. For a path
                    // A0, S1, S2 from a transmitter card, A0 keeps 0 and S1 and S2 get 16.
                    if (i > 0 || !paths[p].fromTransmitterCard)
                        port.latencyUs = net_.forwardLatencyUs;
                    // The set removes duplicate edges, so two paths through the same pair of ports
                    // count as one predecessor.
                    if (i > 0)
                        edges.insert({ports[i - 1], ports[i]});
                }
            }
        }
        // indegree_ counts distinct predecessor ports, so Kahn's order releases a port only after
        // all of them.
        for (const auto& edge : edges) {
            next_[edge.first].push_back(edge.second);
            ++indegree_[edge.second];
        }
    }

    // The flows leaving by a port, each once, in flow order.
    std::vector<size_t> flowsAt(size_t port) const {
        std::vector<size_t> flows;
        for (const Crossing& crossing : crossings_[port])
            flows.push_back(crossing.flow);
        std::sort(flows.begin(), flows.end());
        flows.erase(std::unique(flows.begin(), flows.end()), flows.end());
        return flows;
    }

    void markUnbounded(size_t port, std::string reason) {
        result_.ports[port].bounded = false;
        result_.ports[port].reason = std::move(reason);
        delay_[port] = UNBOUNDED;
    }

    // Loads; a port whose routes exceed its rate, or that carries a route without a BAG, has
    // no bound whatever the order of evaluation.
    void checkPorts() {
        // Unused ports are skipped and keep loadPercent 0 and bounded true.
        for (size_t port = 0; port < net_.ports.size(); ++port) {
            if (!result_.ports[port].used)
                continue;
            const std::vector<size_t> flows = flowsAt(port);
            double rate = 0;
            std::string names;
            for (size_t flow : flows) {
                // A flow without a BAG adds rate 0 here but still makes the port unbounded below.
                rate += flowRate(net_.flows[flow]);
                names += (names.empty() ? "" : ", ") + net_.flows[flow].name;
            }
            const double capacity = net_.ports[port].rateBitsPerUs;
            // Two flows of 12000 bits with a 1 ms BAG add 12 bits/us each; on a 100 bits/us port
            // that gives a load of 24%. A capacity of 0 gives an infinite load.
            result_.ports[port].loadPercent = capacity > 0 ? 100.0 * rate / capacity : UNBOUNDED;
            // A missing BAG takes precedence over overload, and only the first such flow in flow
            // order is named.
            for (size_t flow : flows)
                if (net_.flows[flow].bagMs == 0) {
                    markUnbounded(port, PORT_WORD + net_.ports[port].name + CARRIES_ROUTE +
                                            net_.flows[flow].name + WITHOUT_BAG);
                    break;
                }
            // !(rate <= capacity) is also true for a NaN rate; a load of exactly 100% stays
            // bounded.
            if (result_.ports[port].bounded && (capacity <= 0 || !(rate <= capacity)))
                markUnbounded(port, PORT_WORD + net_.ports[port].name + OVERLOADED +
                                        percentText(result_.ports[port].loadPercent) + OVERLOAD_ROUTES +
                                        names + ")");
        }
    }

    // The sum of the delays before a crossing; the first unbounded port there, if any.
    double delayBefore(const Crossing& crossing, size_t& unboundedPort) const {
        // The caller passes the same unboundedPort for every crossing of a flow, so it keeps the
        // first infinite port met across all of them.
        const auto& ports = net_.flows[crossing.flow].paths[crossing.path].ports;
        double sum = 0;
        for (size_t i = 0; i < crossing.position; ++i) {
            if (std::isinf(delay_[ports[i]]) && unboundedPort == NO_PORT)
                unboundedPort = ports[i];
            sum += delay_[ports[i]];
        }
        return sum;
    }

    // D = T + sum of the bursts / C, a flow's burst being b + r x (the largest delay it met
    // before, over its paths through the port). Infinite, with its reason, when a burst is.
    double evaluate(size_t port, std::string& reason) const {
        // Example: C = 100 bits/us, latency 16, and one flow of 12000 bits at 12 bits/us with a
        // largest upstream delay of 136. The burst is 12000 + 12 x 136 = 13632, so D = 16 + 136.32
        // = 152.32.
        double bursts = 0;
        const auto& crossings = crossings_[port];
        for (size_t i = 0; i < crossings.size();) {
            const size_t flow = crossings[i].flow;
            double before = 0;
            size_t unboundedPort = NO_PORT;
            // Takes all of this flow's contiguous crossings; before is the worst upstream delay
            // over its paths through the port.
            for (; i < crossings.size() && crossings[i].flow == flow; ++i)
                before = std::max(before, delayBefore(crossings[i], unboundedPort));
            if (unboundedPort != NO_PORT) {
                reason = ROUTE_WORD + net_.flows[flow].name + REACHES_PORT + net_.ports[port].name +
                         UNBOUNDED_FROM + net_.ports[unboundedPort].name;
                return UNBOUNDED;
            }
            const TimingFlowInput& input = net_.flows[flow];
            bursts += input.frameBits + flowRate(input) * before;
        }
        // Only bounded ports are evaluated, and checkPorts has already marked capacity <= 0
        // unbounded, so the divisor is positive.
        return result_.ports[port].latencyUs + bursts / net_.ports[port].rateBitsPerUs;
    }

    // An infinite result makes the port unbounded with its reason, and that excludes it from later
    // evaluation.
    void settle(size_t port, double delay, std::string reason) {
        if (std::isinf(delay))
            markUnbounded(port, std::move(reason));
        else
            delay_[port] = delay;
    }

    // Kahn's order: a port comes after every port a flow crossed just before it. Returns the
    // ports left over, those on a cycle of paths or behind one.
    std::vector<size_t> evaluateInOrder() {
        std::deque<size_t> ready;
        std::vector<size_t> indegree = indegree_;
        // Only used ports are seeded; ports without predecessors start the order.
        for (size_t port = 0; port < indegree.size(); ++port)
            if (result_.ports[port].used && indegree[port] == 0)
                ready.push_back(port);
        std::vector<bool> done(indegree.size(), false);
        while (!ready.empty()) {
            const size_t port = ready.front();
            ready.pop_front();
            done[port] = true;
            // Unbounded ports still release their successors, so those successors are evaluated
            // and see the infinite delay with its reason.
            if (result_.ports[port].bounded) {
                std::string reason;
                const double delay = evaluate(port, reason);
                settle(port, delay, reason);
            }
            for (size_t later : next_[port])
                if (--indegree[later] == 0)
                    ready.push_back(later);
        }
        // Used ports that were never released lie on a cycle of paths or downstream of one.
        std::vector<size_t> rest;
        for (size_t port = 0; port < done.size(); ++port)
            if (result_.ports[port].used && !done[port])
                rest.push_back(port);
        return rest;
    }

    // Starting value for cycle iteration: the latency plus one frame per flow over the rate,
    // ignoring all upstream delay.
    double firstDelay(size_t port) const {
        double bursts = 0;
        for (size_t flow : flowsAt(port))
            bursts += net_.flows[flow].frameBits;
        return result_.ports[port].latencyUs + bursts / net_.ports[port].rateBitsPerUs;
    }

    // From the first bursts, rounds of evaluation until no delay moves by more than the
    // tolerance; without that within the allowed rounds, the ports have no bound.
    void iterateCycle(const std::vector<size_t>& rest) {
        for (size_t port : rest)
            if (result_.ports[port].bounded)
                delay_[port] = firstDelay(port);
        bool settled = false;
        for (int round = 0; round < CYCLE_MAX_ROUNDS && !settled; ++round) {
            settled = true;
            // Every new value is computed from the previous round's delays before any of them is
            // written, so the order of rest has no effect.
            std::vector<std::pair<double, std::string>> next;
            for (size_t port : rest) {
                std::string reason;
                next.emplace_back(result_.ports[port].bounded ? evaluate(port, reason) : UNBOUNDED, reason);
            }
            for (size_t i = 0; i < rest.size(); ++i) {
                const size_t port = rest[i];
                if (!result_.ports[port].bounded)
                    continue;
                // An infinite value counts as unsettled, but settle marks that port unbounded, so
                // later rounds skip it.
                if (std::isinf(next[i].first) || std::fabs(next[i].first - delay_[port]) > CYCLE_TOLERANCE_US)
                    settled = false;
                settle(port, next[i].first, next[i].second);
            }
        }
        if (settled)
            return;
        // Without settling within CYCLE_MAX_ROUNDS, every port of rest still bounded is marked,
        // including those only behind the cycle.
        for (size_t port : rest)
            if (result_.ports[port].bounded)
                markUnbounded(port, PORT_WORD + net_.ports[port].name + ON_CYCLE +
                                        std::to_string(CYCLE_MAX_ROUNDS) + ROUNDS);
    }

    // For each path, sums the port delays and keeps the port of largest delay (the earlier one on
    // ties). The first unbounded port met across the paths gives the flow its reason.
    void boundFlow(size_t flow) {
        const TimingFlowInput& input = net_.flows[flow];
        FlowTiming& timing = result_.flows[flow];
        timing.receivers.resize(input.receivers.size());
        for (const TimingPathInput& path : input.paths) {
            double sum = 0;
            size_t dominating = NO_PORT;
            for (size_t port : path.ports) {
                if (!result_.ports[port].bounded) {
                    if (timing.bounded) {
                        timing.bounded = false;
                        timing.reason = result_.ports[port].reason;
                    }
                    break;
                }
                sum += delay_[port];
                if (dominating == NO_PORT || delay_[port] > delay_[dominating])
                    dominating = port;
            }
            // Where several paths lead to one receiver, the largest sum is its bound.
            ReceiverTiming& receiver = timing.receivers[path.receiver];
            // The NO_PORT test makes the first path always write, even when its sum is 0.
            if (sum > receiver.boundUs || receiver.dominatingPort == NO_PORT) {
                receiver.boundUs = sum;
                receiver.dominatingPort = dominating;
            }
        }
        // An unbounded flow keeps boundUs 0.
        if (!timing.bounded)
            return;
        // The flow's bound is its worst receiver bound.
        for (const ReceiverTiming& receiver : timing.receivers)
            timing.boundUs = std::max(timing.boundUs, receiver.boundUs);
    }

    const TimingNetwork& net_;
    TimingResult result_;
    std::vector<double> delay_;
    std::vector<std::vector<Crossing>> crossings_;
    std::vector<std::vector<size_t>> next_;
    std::vector<size_t> indegree_;
};

} // namespace

// For 12000 frame bits and a 1 ms BAG: 12000 / 1000 = 12 bits per microsecond.
double flowRate(const TimingFlowInput& flow) {
    return flow.bagMs == 0 ? 0.0 : flow.frameBits / (flow.bagMs * US_PER_MS);
}

// Each call builds a fresh solver over the given network.
TimingResult computeTiming(const TimingNetwork& network) { return TimingSolver(network).solve(); }

} // namespace mwr
