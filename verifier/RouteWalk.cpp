/*
 * Walks a route's frames through the bench as a graph whose states are the input ports of cards
 * with tables, plus one port-less state for a card that emits the frames itself. Walker::run
 * resolves the start, and visitFrom explores depth first over output bits. addEdge and followCable
 * turn each bit into an Edge that delivers, leaks or leads to the next state. markUseful then
 * flags the states from which some delivery is reachable, and collectLeaks turns the
 * non-delivering edges into leaks. Every finding accumulates in one WalkResult, which run moves
 * out, so a Walker is run once.
 */
#include "RouteWalk.h"

#include <algorithm>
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
constexpr const char* kStopNoEntry = ": no entry for the route";
constexpr const char* kStopNoBit = ": no output bit";
constexpr const char* kStoppedAt = "the frames stop at ";
constexpr const char* kNeverThere = "the frames never lead there";
constexpr const char* kNotInPciAfdxInput = ": not in the PCI AFDX input table";
constexpr const char* kKeptElsewhere = "kept by a card that is not the receiver";

// A configuration entry whose destination is this keeps the frame on its card.
constexpr std::uint32_t kCardKeeps = 0xFFFF'FFFE;
constexpr std::uint16_t kMemoryMapIndex = 0x2F;
constexpr std::uint16_t kServitudeMemoryMapIndex = 0;

// One output bit of a state, or a keeping card: it delivers, leads into state target, or carries a
// leakReason. With none of these, it leaks only when its target turns out not useful.
struct Edge {
    std::string outPort;
    int target = -1; // state the frames enter next, or -1
    bool delivers = false;
    const char* leakReason = nullptr; // set when the frames are lost to no receiver for sure
};

// A frame of the route entering a card by one port (or, for the start, emitted there).
struct State {
    const BenchPort* in = nullptr; // null: the card emits the frames itself
    std::size_t card = 0;
    bool start = false;
    bool delivers = false;  // a cyclic reader, or the card itself, takes the route here
    std::uint32_t mask = 0; // output bits of the route's entries on the port
    std::vector<Edge> edges;
    // Set by markUseful when a delivery is reachable from this state.
    bool useful = false;
    // onStack marks states on the current depth-first path, so a cable back into one is a loop;
    // done marks fully explored states, which are not entered again.
    bool onStack = false;
    bool done = false;
};

class Walker {
public:
    Walker(const CheckInput& input, const WalkPlan& plan) : input_(input), spec_(plan) {
        for (const std::string& receiver : plan.receivers) {
            if (const BenchPort* port = input.bench.findPort(receiver))
                receiverCards_.insert(input.bench.cardOf(*port).name);
        }
    }

    WalkResult run() {
        int first = -1;
        // A named transmitter takes precedence over spec_.start, and either over spec_.emitter.
        // When the start cannot be resolved, first stays -1 and the result holds only startProblem
        // or a delivery made by enterFromExtern.
        if (!spec_.transmitter.empty() || spec_.start) {
            const BenchPort* start = spec_.transmitter.empty() ? spec_.start : startPort();
            if (start)
                first = stateFor(*start, true);
        } else if (spec_.emitter) {
            first = emitterState();
        }
        if (first >= 0) {
            visitFrom(first);
            markUseful();
            collectLeaks();
            for (const State& state : states_)
                if (state.useful)
                    result_.carryingCards.insert(state.card);
        }
        return std::move(result_);
    }

private:
    bool isReceiver(const std::string& port) const { return spec_.receivers.count(port) != 0; }

    const BenchPort* startPort() {
        const BenchPort* transmitter = input_.bench.findPort(spec_.transmitter);
        // The name is tried as a port first, then as a card, whose internal port stands in for it.
        if (!transmitter) {
            const BenchCard* card = input_.bench.findCard(spec_.transmitter);
            transmitter = card ? input_.bench.internalPort(*card) : nullptr;
        }
        if (!transmitter) {
            result_.startProblem = kTransmitterUnknown;
            return nullptr;
        }
        const BenchCard& card = input_.bench.cardOf(*transmitter);
        // A card without tables has no entries to follow, so the frames start where its cable
        // lands.
        if (!card.hasTables())
            return enterFromExtern(*transmitter);
        // A route given to an outside port of a card is emitted by the card's processor.
        if (lookUp(*transmitter).entries.empty() && !isProcessorPort(*transmitter)) {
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
        // The cable itself can deliver, yet the walk needs a card with tables to go on from, so a
        // table-less peer still sets kExternNotReceiver after a delivery.
        if (isReceiver(peer->name))
            deliver(peer->name);
        if (!input_.bench.cardOf(*peer).hasTables()) {
            result_.startProblem = kExternNotReceiver;
            return nullptr;
        }
        return peer;
    }

    // The route's entries on a port and where they send the frames.
    struct Lookup {
        std::vector<const cardmodel::PortEntry*> entries;
        std::uint32_t mask = 0;
        bool keeps = false;
    };

    // A memory-map response leaves a port by the one destination word of its index there.
    Lookup memoryMapLookup(const BenchPort& port) const {
        // Yields at most one entry and never sets keeps. A port with no table, no such index or no
        // destination gives an empty Lookup, which enter reports as no entry.
        Lookup found;
        const cardmodel::CardTable* table = input_.tablesOf(input_.bench.cardOf(port));
        const cardmodel::PortTable* comset = table ? table->port(port.phyNum) : nullptr;
        if (!comset)
            return found;
        const auto entry =
            comset->entries.find(port.type == "SERVITUDE" ? kServitudeMemoryMapIndex : kMemoryMapIndex);
        if (entry != comset->entries.end() && entry->second.hasDestination) {
            found.entries.push_back(&entry->second);
            found.mask = entry->second.outputMask;
        }
        return found;
    }

    Lookup lookUp(const BenchPort& port) const {
        if (spec_.memoryMapResponse)
            return memoryMapLookup(port);
        Lookup found;
        found.entries = input_.entriesOf(port, spec_.routeId);
        // An entry whose mask is kCardKeeps sets keeps instead of joining mask: e.g. masks 0x3 and
        // 0xFFFFFFFE give keeps with mask 0x3.
        for (const cardmodel::PortEntry* entry : found.entries) {
            if (entry->outputMask == kCardKeeps)
                found.keeps = true;
            else
                found.mask |= entry->outputMask;
        }
        return found;
    }

    int stateFor(const BenchPort& port, bool start) {
        // Port states are deduplicated through stateOfPort_, and a new state's index is the
        // current size. emplace_back may reallocate states_, so callers fetch again through
        // stateAt rather than holding a State reference across this call.
        const auto [found, added] = stateOfPort_.emplace(&port, static_cast<int>(states_.size()));
        if (added) {
            states_.emplace_back();
            states_.back().in = &port;
            states_.back().card = port.card;
            states_.back().start = start;
        }
        return found->second;
    }

    int emitterState() {
        // The emitter state has no input port and is absent from stateOfPort_. Its card index is
        // the emitter's offset in bench.cards, so emitter must point into that vector.
        states_.emplace_back();
        states_.back().card = static_cast<std::size_t>(spec_.emitter - input_.bench.cards.data());
        states_.back().start = true;
        return static_cast<int>(states_.size()) - 1;
    }

    // States are numbered by their place in states_; edges keep -1 for "no state".
    State& stateAt(int index) { return states_[static_cast<size_t>(index)]; }

    void deliver(const std::string& receiver) {
        result_.reached.insert(receiver);
        ++result_.deliveries[receiver];
    }

    // Cyclic readers take the route from the card's memory: the entry and its storage word.
    void deliverToCyclicReader(int index, const BenchCard& card,
                               const std::vector<const cardmodel::PortEntry*>& entries) {
        // Delivery from memory needs all of these: the card in cyclicCards, an internal port named
        // as a receiver, tables, for PCI AFDX routes an input table that lists the route, and a
        // storage word for every entry.
        if (!spec_.cyclicCards.count(card.name))
            return;
        const BenchPort* internal = input_.bench.internalPort(card);
        const cardmodel::CardTable* table = input_.tablesOf(card);
        if (!internal || !isReceiver(internal->name) || !table)
            return;
        if (spec_.pciAfdx && !inPciAfdxTable(*internal, false)) {
            result_.stops.push_back(internal->name + kNotInPciAfdxInput);
            return;
        }
        for (const cardmodel::PortEntry* entry : entries)
            if (!table->hasStorage(entry->storageIndex))
                return;
        deliver(internal->name);
        stateAt(index).delivers = true;
    }

    // Depth first over the states, with an explicit stack: benches may be deep.
    void visitFrom(int first) {
        // Each stack item resumes its state at the next of its 32 output bits; reaching 32
        // finishes the state.
        std::vector<std::pair<int, unsigned>> stack; // state, next output bit to look at
        enter(first);
        stack.emplace_back(first, 0);
        while (!stack.empty()) {
            const int index = stack.back().first;
            // The post-increment stores the following bit before any push, so the state resumes at
            // the right bit once its child is popped.
            const unsigned bit = stack.back().second++;
            if (bit == 32) {
                stateAt(index).onStack = false;
                stateAt(index).done = true;
                stack.pop_back();
                continue;
            }
            if (!(stateAt(index).mask & (1u << bit)))
                continue;
            // addEdge may add a state, so stateAt is called again instead of keeping a reference.
            const int next = addEdge(index, input_.bench.cards[stateAt(index).card], bit);
            if (next >= 0) {
                enter(next);
                stack.emplace_back(next, 0);
            }
        }
    }

    void enter(int index) {
        stateAt(index).onStack = true;
        if (!stateAt(index).in) {
            // An emitter state's output bits come from the plan, with no lookup and no stop
            // report.
            stateAt(index).mask = spec_.emitMask;
            return;
        }
        const BenchPort& in = *stateAt(index).in;
        const BenchCard& card = input_.bench.cardOf(in);
        Lookup found = lookUp(in);
        deliverToCyclicReader(index, card, found.entries);
        if (found.keeps)
            keep(index, card);
        // For PCI AFDX routes, a PCI input port also leaves by the card's A664P7 ports.
        stateAt(index).mask = found.mask | pciAfdxOutputMask(in, card);
        // A port is a stop only when the frames neither leave it, nor are kept, nor are read here.
        // E.g. entries whose masks are all 0 give "PORT: no output bit", and no entries give
        // "PORT: no entry for the route".
        if (!stateAt(index).mask && !found.keeps && !stateAt(index).delivers)
            result_.stops.push_back(in.name + (found.entries.empty() ? kStopNoEntry : kStopNoBit));
    }

    bool inPciAfdxTable(const BenchPort& port, bool output) const {
        const cardmodel::CardTable* table = input_.tablesOf(input_.bench.cardOf(port));
        const cardmodel::PortTable* comset = table ? table->port(port.phyNum) : nullptr;
        if (!comset)
            return false;
        const auto& routes = output ? comset->pciAfdxOutRoutes : comset->pciAfdxInRoutes;
        return std::find(routes.begin(), routes.end(), spec_.routeId) != routes.end();
    }

    // The A664P7 ports of the card, when the PCI port's AFDX output table lists the route.
    std::uint32_t pciAfdxOutputMask(const BenchPort& in, const BenchCard& card) const {
        if (!spec_.pciAfdx || in.type != "PCI" || !inPciAfdxTable(in, true))
            return 0;
        std::uint32_t mask = 0;
        for (std::size_t index : card.ports)
            if (input_.bench.ports[index].type == "A664P7")
                mask |= 1u << (input_.bench.ports[index].phyNum & 31);
        return mask;
    }

    // A configuration frame kept by its card: the delivery when the card is the receiver.
    void keep(int index, const BenchCard& card) {
        if (spec_.keepingCards.count(card.name)) {
            deliver(card.name);
            stateAt(index).delivers = true;
        } else {
            // A keeper that is not a receiver gets an edge named after the card with no target,
            // which collectLeaks reports as kKeptElsewhere.
            Edge edge;
            edge.outPort = card.name;
            edge.leakReason = kKeptElsewhere;
            stateAt(index).edges.push_back(std::move(edge));
        }
    }

    // True when one of the card's ports numbered `bit` is a receiver: a card's internal
    // NIOS port shares its number with a document port.
    const BenchPort* receiverAt(const BenchCard& card, unsigned bit) const {
        for (std::size_t port : card.ports)
            if (input_.bench.ports[port].phyNum == bit && isReceiver(input_.bench.ports[port].name))
                return &input_.bench.ports[port];
        return nullptr;
    }

    // Records where the frames leaving by one output bit go; returns the state to visit
    // next, or -1.
    int addEdge(int from, const BenchCard& card, unsigned bit) {
        Edge edge;
        int next = -1;
        edge.outPort = input_.portName(card, bit);
        const BenchPort* out = input_.bench.portByPhyNum(card, bit);
        const BenchPort* receiver = receiverAt(card, bit);
        // The cases are tried in order, so a receiver port wins over a missing, processor or
        // cabled port with the same number.
        if (stateAt(from).start && out && out == stateAt(from).in) {
            // Only a start state skips its own input port; a later state sending frames back out
            // its input port is followed like any other.
            return -1; // the producer's own copy: neither a delivery nor a leak
        } else if (receiver && spec_.pciAfdx && receiver->type == "PCI" &&
                   !inPciAfdxTable(*receiver, false)) {
            result_.stops.push_back(receiver->name + kNotInPciAfdxInput);
            return -1;
        } else if (receiver) {
            edge.delivers = true;
            deliver(receiver->name);
        } else if (!out) {
            edge.leakReason = kNoSuchPort;
        } else if (isProcessorPort(*out)) {
            // On a card that holds a receiver, frames handed to the processor are dropped without
            // edge or leak; on any other card they leak.
            if (receiverCards_.count(card.name)) {
                return -1; // the processor of a receiving card
            } else {
                edge.leakReason = kHostDoesNotRead;
            }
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
        const std::string& peerCard = input_.bench.cardOf(*peer).name;
        // A cable delivers when it lands on a receiver port, or anywhere on a card in cableCards,
        // in which case the card's name is the one recorded.
        if (isReceiver(peer->name) || spec_.cableCards.count(peerCard)) {
            edge.delivers = true;
            deliver(isReceiver(peer->name) ? peer->name : peerCard);
        }
        // A table-less card ends this edge, which leaks only if nothing was delivered.
        if (!input_.bench.cardOf(*peer).hasTables()) {
            if (!edge.delivers)
                edge.leakReason = kExternNotReceiver;
            return -1;
        }
        const int next = stateFor(*peer, false);
        // target is set before the loop and done checks, so markUseful still sees a path into an
        // earlier or finished state.
        edge.target = next;
        if (stateAt(next).onStack) {
            // A cable back into a state on the current path is recorded as a loop, by its input
            // port's name, and is not followed again.
            result_.loops.push_back(peer->name);
            return -1;
        }
        return stateAt(next).done ? -1 : next;
    }

    void markUseful() {
        // Repeats until nothing changes, because an edge may point to a later state in states_ or
        // back along a loop. A loop with no delivering exit never becomes useful.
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
                // An edge with no reason of its own leaks only when its target cannot reach a
                // delivery.
                if (!reason && edge.target >= 0 && !stateAt(edge.target).useful)
                    reason = kGoesNowhere;
                // Leaks are keyed by output port name, so the first reason met in states_ order is
                // the one kept.
                if (reason && seen.insert(edge.outPort).second)
                    result_.leaks.push_back({edge.outPort, reason});
            }
        }
    }

    const CheckInput& input_;
    const WalkPlan& spec_;
    std::set<std::string> receiverCards_;
    std::vector<State> states_;
    std::map<const BenchPort*, int> stateOfPort_;
    WalkResult result_;
};

} // namespace

// Each call builds a fresh Walker, so no state carries over between walks.
WalkResult walkRoute(const CheckInput& input, const WalkPlan& plan) { return Walker(input, plan).run(); }

// Picks the most specific reason: the start problem first, then the stops joined by commas, e.g.
// "the frames stop at A: no entry for the route, B: no output bit", and otherwise kNeverThere.
std::string stopReason(const WalkResult& walk) {
    if (!walk.startProblem.empty())
        return walk.startProblem;
    if (walk.stops.empty())
        return kNeverThere;
    std::string text = kStoppedAt;
    for (std::size_t at = 0; at < walk.stops.size(); ++at)
        text += (at ? ", " : "") + walk.stops[at];
    return text;
}

} // namespace korvan::verify
