#include "RouteWalk.h"

#include <functional>
#include <map>

namespace korvan::verify {
namespace {

constexpr const char* kNoSuchPort = "the card has no port of that physical number";
constexpr const char* kHostDoesNotRead = "handed to a processor that does not read the route";
constexpr const char* kNoCable = "the port has no cable";
constexpr const char* kExternNotReceiver = "into an external card that is not a receiver";
constexpr const char* kGoesNowhere = "no receiver lies beyond";
constexpr const char* kTransmitterUnlinked = "the transmitter's port has no cable";
constexpr const char* kTransmitterUnknown = "the transmitter is not on the bench";

struct Edge {
    std::string outPort;
    int target = -1; // state the frames enter next, or -1
    bool delivers = false;
    const char* leakReason = nullptr; // set when the frames are lost to no receiver for sure
};

// A frame of the route entering a card by one port (or, for the start, emitted there).
struct State {
    const BenchPort* in = nullptr;
    bool start = false;
    bool delivers = false;  // a cyclic reader of the card takes the route here
    std::uint32_t mask = 0; // output bits of the route's entries on the port
    std::vector<Edge> edges;
    bool useful = false;
    bool onStack = false;
    bool done = false;
};

class Walker {
public:
    Walker(const CheckInput& input, const MapRoute& route, const std::set<std::string>& receivers,
           const std::set<std::string>& cyclicCards)
        : input_(input), route_(route), receivers_(receivers), cyclicCards_(cyclicCards) {
        for (const std::string& receiver : receivers) {
            if (const BenchPort* port = input.bench.findPort(receiver))
                receiverCards_.insert(input.bench.cardOf(*port).name);
        }
    }

    WalkResult run() {
        const BenchPort* start = startPort();
        if (start) {
            visitFrom(stateFor(*start, true));
            markUseful();
            collectLeaks();
        }
        return std::move(result_);
    }

private:
    bool isReceiver(const std::string& port) const { return receivers_.count(port) != 0; }

    const BenchPort* startPort() {
        const BenchPort* transmitter = input_.bench.findPort(route_.transmitter);
        if (!transmitter) {
            const BenchCard* card = input_.bench.findCard(route_.transmitter);
            transmitter = card ? input_.bench.internalPort(*card) : nullptr;
        }
        if (!transmitter) {
            result_.startProblem = kTransmitterUnknown;
            return nullptr;
        }
        const BenchCard& card = input_.bench.cardOf(*transmitter);
        if (!card.hasTables())
            return enterFromExtern(*transmitter);
        // A route given to an outside port of a card is emitted by the card's processor.
        if (entriesAt(*transmitter).empty() && !isProcessorPort(*transmitter)) {
            if (const BenchPort* internal = input_.bench.internalPort(card))
                return internal;
        }
        return transmitter;
    }

    const BenchPort* enterFromExtern(const BenchPort& transmitter) {
        const BenchPort* peer = input_.bench.findPort(transmitter.linkedTo);
        if (!peer) {
            result_.startProblem = kTransmitterUnlinked;
            return nullptr;
        }
        if (isReceiver(peer->name))
            result_.reached.insert(peer->name);
        if (!input_.bench.cardOf(*peer).hasTables()) {
            result_.startProblem = kExternNotReceiver;
            return nullptr;
        }
        return peer;
    }

    std::vector<const cardmodel::PortEntry*> entriesAt(const BenchPort& port) const {
        return input_.entriesOf(port, route_.id);
    }

    int stateFor(const BenchPort& port, bool start) {
        const auto [found, added] = stateOfPort_.emplace(&port, static_cast<int>(states_.size()));
        if (added) {
            states_.emplace_back();
            states_.back().in = &port;
            states_.back().start = start;
        }
        return found->second;
    }

    // States are numbered by their place in states_; edges keep -1 for "no state".
    State& stateAt(int index) { return states_[static_cast<size_t>(index)]; }

    void deliver(const std::string& receiver) { result_.reached.insert(receiver); }

    // Cyclic readers take the route from the card's memory: the entry and its storage word.
    void deliverToCyclicReader(int index, const BenchCard& card,
                               const std::vector<const cardmodel::PortEntry*>& entries) {
        if (!cyclicCards_.count(card.name))
            return;
        const BenchPort* internal = input_.bench.internalPort(card);
        const cardmodel::CardTable* table = input_.tablesOf(card);
        if (!internal || !isReceiver(internal->name) || !table)
            return;
        for (const cardmodel::PortEntry* entry : entries)
            if (!table->hasStorage(entry->storageIndex))
                return;
        deliver(internal->name);
        stateAt(index).delivers = true;
    }

    // Depth first over the states, with an explicit stack: benches may be deep.
    void visitFrom(int first) {
        std::vector<std::pair<int, unsigned>> stack; // state, next output bit to look at
        enter(first);
        stack.emplace_back(first, 0);
        while (!stack.empty()) {
            const int index = stack.back().first;
            const unsigned bit = stack.back().second++;
            if (bit == 32) {
                stateAt(index).onStack = false;
                stateAt(index).done = true;
                stack.pop_back();
                continue;
            }
            if (!(stateAt(index).mask & (1u << bit)))
                continue;
            const int next = addEdge(index, input_.bench.cardOf(*stateAt(index).in), bit);
            if (next >= 0) {
                enter(next);
                stack.emplace_back(next, 0);
            }
        }
    }

    void enter(int index) {
        stateAt(index).onStack = true;
        const BenchPort& in = *stateAt(index).in;
        const auto entries = entriesAt(in);
        deliverToCyclicReader(index, input_.bench.cardOf(in), entries);
        stateAt(index).mask = cardmodel::joinedOutputMask(entries);
    }

    // Records where the frames leaving by one output bit go; returns the state to visit
    // next, or -1.
    int addEdge(int from, const BenchCard& card, unsigned bit) {
        Edge edge;
        int next = -1;
        edge.outPort = input_.portName(card, bit);
        const BenchPort* out = input_.bench.portByPhyNum(card, bit);
        if (!out) {
            edge.leakReason = kNoSuchPort;
        } else if (isProcessorPort(*out)) {
            if (isReceiver(out->name)) {
                edge.delivers = true;
                deliver(out->name);
            } else if ((stateAt(from).start && out == stateAt(from).in) || receiverCards_.count(card.name)) {
                return -1; // the producer's own side, or the processor of a receiving card
            } else {
                edge.leakReason = kHostDoesNotRead;
            }
        } else if (isReceiver(out->name)) {
            edge.delivers = true;
            deliver(out->name);
        } else {
            next = followCable(*out, edge);
        }
        stateAt(from).edges.push_back(std::move(edge));
        return next;
    }

    int followCable(const BenchPort& out, Edge& edge) {
        const BenchPort* peer = input_.bench.findPort(out.linkedTo);
        if (!peer) {
            edge.leakReason = kNoCable;
            return -1;
        }
        if (isReceiver(peer->name)) {
            edge.delivers = true;
            deliver(peer->name);
        }
        if (!input_.bench.cardOf(*peer).hasTables()) {
            if (!edge.delivers)
                edge.leakReason = kExternNotReceiver;
            return -1;
        }
        const int next = stateFor(*peer, false);
        edge.target = next;
        if (stateAt(next).onStack) {
            result_.loops.push_back(peer->name);
            return -1;
        }
        return stateAt(next).done ? -1 : next;
    }

    void markUseful() {
        for (bool changed = true; changed;) {
            changed = false;
            for (State& state : states_) {
                if (state.useful)
                    continue;
                if (state.delivers)
                    state.useful = changed = true;
                for (const Edge& edge : state.edges) {
                    if (edge.delivers || (edge.target >= 0 && stateAt(edge.target).useful)) {
                        state.useful = changed = true;
                        break;
                    }
                }
            }
        }
    }

    void collectLeaks() {
        std::set<std::string> seen;
        for (const State& state : states_) {
            for (const Edge& edge : state.edges) {
                if (edge.delivers)
                    continue;
                const char* reason = edge.leakReason;
                if (!reason && edge.target >= 0 && !stateAt(edge.target).useful)
                    reason = kGoesNowhere;
                if (reason && seen.insert(edge.outPort).second)
                    result_.leaks.push_back({edge.outPort, reason});
            }
        }
    }

    const CheckInput& input_;
    const MapRoute& route_;
    const std::set<std::string>& receivers_;
    const std::set<std::string>& cyclicCards_;
    std::set<std::string> receiverCards_;
    std::vector<State> states_;
    std::map<const BenchPort*, int> stateOfPort_;
    WalkResult result_;
};

} // namespace

WalkResult walkRoute(const CheckInput& input, const MapRoute& route, const std::set<std::string>& receivers,
                     const std::set<std::string>& cyclicCards) {
    return Walker(input, route, receivers, cyclicCards).run();
}

} // namespace korvan::verify
