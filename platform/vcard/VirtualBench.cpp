#include "vcard/VirtualBench.h"

#include "korvan/korvan.h"
#include "vcard/BenchStateFile.h"
#include "vcard/StateFile.h"

#include <iostream>

namespace korvan::vcard {

namespace {
const char *const kCannotWriteState = "korvan_vcard: cannot write ";
} // namespace

// One host card as its socket sees it.
class VirtualBench::HostCard : public CardFront {
public:
    HostCard(VirtualBench &bench, size_t host) : bench_(bench), host_(host) {
        // Every write must reach the bench, which forwards it by the tables.
        board_.channels().sendAllThroughCard(true);
    }
    Board &board() override { return board_; }
    void write(uint32_t korvanId, Frame frame, uint64_t nowUs) override {
        bench_.write(host_, korvanId, std::move(frame), nowUs);
    }
    void resetBoard() override { board_.clearChannels(); }

private:
    VirtualBench &bench_;
    size_t host_;
    Board board_;
};

VirtualBench::VirtualBench(BenchTopology topology, const AesKey &masterKey, std::string statePath,
                           FlashProcedure flash)
    : topology_(std::move(topology)), logic_(masterKey, flash), tablesOf_(topology_.cards.size(), nullptr),
      idOfCard_(topology_.cards.size()), traffic_(topology_.cards.size()), statePath_(std::move(statePath)) {
    for (size_t host = 0; host < topology_.hostCards.size(); ++host)
        hosts_.push_back(std::make_unique<HostCard>(*this, host));
}

VirtualBench::~VirtualBench() = default;

CardFront &VirtualBench::host(size_t index) { return *hosts_[index]; }

std::vector<Board *> VirtualBench::boards() {
    std::vector<Board *> all;
    for (auto &host : hosts_)
        all.push_back(&host->board());
    return all;
}

void VirtualBench::write(size_t host, uint32_t korvanId, Frame frame, uint64_t nowUs) {
    const auto load = parseInnerFrame(frame.data(), frame.size());
    if (!load)
        return forward(host, korvanId, std::move(frame), nowUs);
    AnswerAddress address;
    address.path = Path::Pci;
    CardOutput output = logic_.handle(load_, korvanId, *load, address);
    if (output.stateChanged) {
        bindCards();
        saveState();
    }
    for (Frame &answer : output.answers)
        hosts_[host]->board().queueFrame(KORVAN_ANSWER_CHANNEL, std::move(answer), nowUs);
}

void VirtualBench::forward(size_t host, uint32_t route, Frame frame, uint64_t nowUs) {
    const Journey journey = forwardFrame(topology_, tablesOf_, route, topology_.hostCards[host]);
    for (size_t card : journey.deliveries)
        hosts_[topology_.cards[card].hostOrder]->board().queueFrame(route, frame, nowUs);
    countJourney(journey, traffic_);
    trafficChanged_ = true;
}

// A card id is a bench card once its words carry the identity of one; the first id (by
// number) that names a card takes it.
void VirtualBench::bindCards() {
    std::fill(tablesOf_.begin(), tablesOf_.end(), nullptr);
    std::fill(idOfCard_.begin(), idOfCard_.end(), std::nullopt);
    for (const auto &[id, state] : load_.cards) {
        if (cardmodel::holdsNoWords(state.tables))
            continue;
        const auto card = topology_.cardWithIdentity(state.equipment, state.card);
        if (!card || idOfCard_[*card])
            continue;
        idOfCard_[*card] = id;
        tablesOf_[*card] = &state.tables;
    }
}

bool VirtualBench::saveState() {
    trafficChanged_ = false;
    if (writeFileAtomically(statePath_, renderBenchStateJson(load_, topology_, idOfCard_, traffic_)))
        return true;
    std::cerr << kCannotWriteState << statePath_ << '\n';
    return false;
}

std::optional<uint64_t> VirtualBench::saveTraffic(uint64_t nowUs) {
    if (!trafficChanged_)
        return std::nullopt;
    if (nowUs >= savedAtUs_ + kTrafficSaveDelayUs) {
        savedAtUs_ = nowUs;
        saveState();
        return std::nullopt;
    }
    return savedAtUs_ + kTrafficSaveDelayUs;
}

} // namespace korvan::vcard
