#include "vcard/BenchForwarding.h"

#include <deque>
#include <set>
#include <utility>

namespace korvan::vcard {

namespace {

constexpr uint32_t kLargestRoute = 0xFFFF;
constexpr unsigned kMaskBits = 32;
// The destination of a configuration route that ends at the card: the card keeps the frame.
constexpr uint32_t kCardKeeps = 0xFFFFFFFEu;

// A host card keeps the frames of a route its host's applications read cyclically in the
// route's storage on the card, rather than passing them on by its PCI port: the entry names
// no output port but maps the route to a storage index the card holds.
bool storedOnCard(const cardmodel::CardTable &tables,
                  const std::vector<const cardmodel::PortEntry *> &entries) {
    for (const cardmodel::PortEntry *entry : entries)
        if (entry->hasMapping && tables.hasStorage(entry->storageIndex))
            return true;
    return false;
}

class Walk {
public:
    Walk(const BenchTopology &topology, const std::vector<const cardmodel::CardTable *> &tablesOf,
         uint32_t route, bool load, LoadingRoute loadingRoute = {})
        : topology_(topology), tablesOf_(tablesOf), route_(route), load_(load),
          loadingRoute_(std::move(loadingRoute)) {}

    Journey run(PortPlace entry) {
        journey_.origin = entry.card;
        entry_ = entry;
        crossed_.insert(entry);
        arrivals_.push_back(entry);
        while (!arrivals_.empty()) {
            const PortPlace at = arrivals_.front();
            arrivals_.pop_front();
            arrive(at);
        }
        return std::move(journey_);
    }

private:
    void drop(size_t card, std::string port, DropReason reason) {
        journey_.drops.push_back(Drop{card, std::move(port), reason});
    }

    void take(size_t card) { journey_.takers.push_back(card); }

    void deliver(size_t card) {
        if (load_)
            return;
        // The sender's own copy is not a delivery: its host does not read back what it wrote.
        if (card == journey_.origin) {
            journey_.own = true;
            return;
        }
        if (delivered_.insert(card).second)
            journey_.deliveries.push_back(card);
    }

    // The frame came into a card by one of its ports.
    void arrive(const PortPlace &at) {
        const BenchCard &card = topology_.cards[at.card];
        const std::string &portName = card.ports[at.port].name;
        const cardmodel::CardTable *tables = tablesOf_[at.card];
        if (!tables)
            return load_ ? take(at.card) : drop(at.card, portName, DropReason::NotLoaded);
        const cardmodel::PortTable *port = tables->port(card.ports[at.port].phyNum);
        const auto entries = port && route_ <= kLargestRoute ? port->entriesFor(static_cast<uint16_t>(route_))
                                                             : std::vector<const cardmodel::PortEntry *>{};
        // A card being loaded under this route takes the rest of its configuration while the
        // port it comes in by has no entry for the route yet.
        if (entries.empty() && load_ && loadingRoute_ && loadingRoute_(at.card, route_))
            return take(at.card);
        if (entries.empty())
            return drop(at.card, portName, DropReason::NoEntry);
        const uint32_t outputs = cardmodel::joinedOutputMask(entries);
        if (outputs == kCardKeeps)
            return load_ ? take(at.card) : void();
        // A load frame whose route ends at the card, with or without the "card keeps"
        // destination, is the card's.
        if (outputs == 0 && load_)
            return take(at.card);
        if (outputs == 0) {
            // A frame its host just wrote is not kept for that host: it goes nowhere.
            if (card.isHost() && !(at == entry_) && storedOnCard(*tables, entries)) {
                journey_.ends.push_back(PortPlace{at.card, *card.hostPort});
                return deliver(at.card);
            }
            return drop(at.card, portName, DropReason::NoOutput);
        }
        for (unsigned phyNum = 0; phyNum < kMaskBits; ++phyNum)
            if ((outputs >> phyNum) & 1u)
                leave(at.card, phyNum);
    }

    // The frame leaves a card by the port of that physical number.
    void leave(size_t cardIndex, unsigned phyNum) {
        const BenchCard &card = topology_.cards[cardIndex];
        const auto port = card.portByPhyNum(phyNum);
        if (!port)
            return drop(cardIndex, std::to_string(phyNum), DropReason::NoCable);
        const BenchCardPort &output = card.ports[*port];
        if (output.isProcessor) {
            // A load frame handed to a card's own processor is that card's.
            if (load_)
                return take(cardIndex);
            journey_.ends.push_back(PortPlace{cardIndex, *port});
            if (output.isPci && card.isHost())
                deliver(cardIndex);
            return;
        }
        if (!crossed_.insert(PortPlace{cardIndex, *port}).second)
            return;
        if (output.leavesBench)
            return journey_.ends.push_back(PortPlace{cardIndex, *port});
        if (!output.cable)
            return drop(cardIndex, output.name, DropReason::NoCable);
        if (crossed_.insert(*output.cable).second)
            arrivals_.push_back(*output.cable);
    }

    const BenchTopology &topology_;
    const std::vector<const cardmodel::CardTable *> &tablesOf_;
    uint32_t route_;
    bool load_;
    LoadingRoute loadingRoute_;
    Journey journey_;
    PortPlace entry_;
    std::set<PortPlace> crossed_;
    std::set<size_t> delivered_;
    std::deque<PortPlace> arrivals_;
};

} // namespace

const char *dropReasonText(DropReason reason) {
    switch (reason) {
    case DropReason::NotLoaded:
        return "not loaded";
    case DropReason::NoEntry:
        return "no entry";
    case DropReason::NoOutput:
        return "no output";
    case DropReason::NoCable:
        return "no cable";
    }
    return "";
}

void countJourney(const Journey &journey, std::vector<CardTraffic> &traffic) {
    for (size_t card : journey.deliveries)
        ++traffic[card].delivered;
    if (journey.own)
        ++traffic[journey.origin].own;
    for (const Drop &drop : journey.drops)
        ++traffic[drop.card].dropped[drop.port][dropReasonText(drop.reason)];
}

Journey forwardFrame(const BenchTopology &topology, const std::vector<const cardmodel::CardTable *> &tablesOf,
                     uint32_t route, size_t hostCard) {
    return forwardFrameFrom(topology, tablesOf, route,
                            PortPlace{hostCard, *topology.cards[hostCard].hostPort});
}

Journey forwardFrameFrom(const BenchTopology &topology,
                         const std::vector<const cardmodel::CardTable *> &tablesOf, uint32_t route,
                         PortPlace entry) {
    return Walk(topology, tablesOf, route, false).run(entry);
}

Journey forwardLoadFrame(const BenchTopology &topology,
                         const std::vector<const cardmodel::CardTable *> &tablesOf, uint32_t route,
                         size_t hostCard, const LoadingRoute &loadingRoute) {
    return Walk(topology, tablesOf, route, true, loadingRoute)
        .run(PortPlace{hostCard, *topology.cards[hostCard].hostPort});
}

} // namespace korvan::vcard
