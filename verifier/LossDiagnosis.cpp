/*
 * Explains a lost receiver by replaying the route map's paths against the decoded tables. Only
 * paths whose last hop lands on the receiver, by its card or by the cable of the hop's output
 * port, are examined, in route-map order, and the first break found is the reason. If such paths
 * exist but all hold, the answer says so; if none ends at the receiver, the map had no path.
 */
#include "LossDiagnosis.h"

namespace korvan::verify {
namespace {

constexpr const char* kNoPath = "the route map has no path to it";
constexpr const char* kNoEntry = "no entry for the route on ";
constexpr const char* kNoOutputBit = "no output bit to ";
constexpr const char* kNoCable = "no cable from ";
constexpr const char* kNoStorage = "no storage word for its entry on ";
constexpr const char* kUnknownHop = "the route map names a port the bench does not have: ";
constexpr const char* kNotReached = "not reached, though every hop of its paths holds";

bool endsAt(const Bench& bench, const std::vector<MapHop>& path, const std::string& receiver) {
    if (path.empty())
        return false;
    const MapHop& last = path.back();
    const BenchPort* receiverPort = bench.findPort(receiver);
    // A port receiver is reached when the last hop lies on its card; any receiver is reached when
    // the last output port is cabled to it.
    if (receiverPort && bench.cardOf(*receiverPort).name == last.card)
        return true;
    const BenchPort* out = bench.findPort(last.card + "." + last.out);
    return out && out->linkedTo == receiver;
}

// The first break along one path, or empty when every hop holds.
std::string firstBreak(const CheckInput& input, const MapRoute& route, const std::vector<MapHop>& path,
                       const std::string& receiver, const std::set<std::string>& cyclicCards) {
    for (std::size_t at = 0; at < path.size(); ++at) {
        const MapHop& hop = path[at];
        // A hop without an input port is not checked.
        if (hop.in.empty())
            continue;
        const std::string inName = hop.card + "." + hop.in;
        const BenchPort* in = input.bench.findPort(inName);
        if (!in)
            return kUnknownHop + inName;
        const BenchCard& card = input.bench.cardOf(*in);
        const auto entries = input.entriesOf(*in, route.id);
        if (entries.empty())
            return kNoEntry + inName;
        const cardmodel::CardTable* table = input.tablesOf(card);
        // The output bits of all the route's entries on the input port are ORed, so one entry
        // enabling an output is enough.
        const std::uint32_t mask = cardmodel::joinedOutputMask(entries);
        // A hop without an output only needs its entry.
        if (hop.out.empty())
            continue;
        const std::string outName = hop.card + "." + hop.out;
        const BenchPort* out = input.bench.findPort(outName);
        if (!out)
            return kUnknownHop + outName;
        const bool cyclicDelivery = isProcessorPort(*out) && cyclicCards.count(card.name);
        // Delivery to a cyclic reader's processor port needs a storage word for every entry
        // instead of an output bit.
        if (cyclicDelivery) {
            for (const cardmodel::PortEntry* entry : entries)
                if (!table->hasStorage(entry->storageIndex))
                    return kNoStorage + inName;
        } else if (!(mask & (1u << (out->phyNum & 31)))) {
            return kNoOutputBit + outName;
        }
        // No cable is needed into a processor port or onto the receiver itself.
        if (isProcessorPort(*out) || out->name == receiver)
            continue;
        const bool last = at + 1 == path.size();
        // On the last hop any cable counts; before it, the cable must lead to the next hop's input
        // port.
        if (last ? out->linkedTo.empty() : out->linkedTo != path[at + 1].card + "." + path[at + 1].in)
            return kNoCable + outName;
    }
    return {};
}

} // namespace

std::string diagnoseLoss(const CheckInput& input, const MapRoute& route, const std::string& receiver,
                         const std::set<std::string>& cyclicCards) {
    bool anyPath = false;
    for (const auto& path : route.paths) {
        if (!endsAt(input.bench, path, receiver))
            continue;
        anyPath = true;
        std::string reason = firstBreak(input, route, path, receiver, cyclicCards);
        if (!reason.empty())
            return reason;
    }
    return anyPath ? kNotReached : kNoPath;
}

} // namespace korvan::verify
