#include "vcard/VirtualBench.h"

#include "korvan/korvan.h"
#include "korvan/korvutil.h"
#include "vcard/BenchProbe.h"
#include "vcard/BenchStateFile.h"
#include "vcard/HostTimers.h"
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
    CardTimers &timers() override { return timers_; }
    void write(uint32_t korvanId, Frame frame, uint64_t nowUs) override {
        bench_.write(host_, korvanId, std::move(frame), nowUs);
    }
    void resetBoard() override { board_.clearChannels(); }

private:
    VirtualBench &bench_;
    size_t host_;
    Board board_;
    CardTimers timers_;
};

VirtualBench::VirtualBench(BenchTopology topology, const AesKey &masterKey, std::string statePath,
                           FlashProcedure flash)
    : topology_(std::move(topology)), logic_(masterKey, flash), cardStates_(topology_.cards.size()),
      tablesOf_(topology_.cards.size(), nullptr), traffic_(topology_.cards.size()),
      statePath_(std::move(statePath)) {
    for (size_t host = 0; host < topology_.hostCards.size(); ++host)
        hosts_.push_back(std::make_unique<HostCard>(*this, host));
}

VirtualBench::~VirtualBench() = default;

CardFront &VirtualBench::host(size_t index) { return *hosts_[index]; }

void VirtualBench::overrideTimers(std::vector<TimerPeriod> timers, uint64_t nowUs) {
    timerOverrides_ = std::move(timers);
    for (size_t host = 0; host < hosts_.size(); ++host)
        setHostTimers(host, nowUs);
}

const CardState *VirtualBench::cardState(size_t card) const {
    const auto &cards = cardStates_[card].cards;
    return cards.empty() ? nullptr : &cards.begin()->second;
}

std::optional<uint32_t> VirtualBench::idOfCard(size_t card) const {
    const auto &cards = cardStates_[card].cards;
    return cards.empty() ? std::nullopt : std::optional<uint32_t>(cards.begin()->first);
}

void VirtualBench::write(size_t host, uint32_t korvanId, Frame frame, uint64_t nowUs) {
    const auto load = parseInnerFrame(frame.data(), frame.size());
    if (!load)
        return forward(host, korvanId, std::move(frame), nowUs);
    this->load(host, korvanId, *load, nowUs);
}

// The frame goes to the first card that takes it on its way; that card keeps its state under
// the frame's card id (the id only addresses it: what it answers is what its words say).
void VirtualBench::load(size_t host, uint32_t korvanId, const LoadFrame &frame, uint64_t nowUs) {
    const uint32_t cardId = channelTarget(korvanId).cardId;
    const Journey journey =
        forwardLoadFrame(topology_, tablesOf_, korvanId, topology_.hostCards[host],
                         [this, cardId](size_t card, uint32_t) { return idOfCard(card) == cardId; });
    countJourney(journey, traffic_);
    trafficChanged_ = true;
    if (journey.takers.empty())
        return;
    BenchState &taker = cardStates_[journey.takers.front()];
    if (!taker.cards.empty() && taker.cards.begin()->first != cardId) {
        auto node = taker.cards.extract(taker.cards.begin());
        node.key() = cardId;
        taker.cards.insert(std::move(node));
    }
    AnswerAddress address;
    address.path = Path::Pci;
    CardOutput output = logic_.handle(taker, korvanId, frame, address);
    const BenchCard &card = topology_.cards[journey.takers.front()];
    // A reset empties a host card's channels, as the card's own memory is cleared.
    if (card.isHost() && (frame.kind == KVU_KIND_RESET || frame.kind == KVU_KIND_RESET_CLEAR))
        hosts_[card.hostOrder]->board().clearChannels();
    if (output.stateChanged) {
        noteTables();
        if (card.isHost())
            setHostTimers(card.hostOrder, nowUs);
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

// A card forwards by its words once it holds some.
void VirtualBench::noteTables() {
    for (size_t card = 0; card < cardStates_.size(); ++card) {
        const CardState *state = cardState(card);
        tablesOf_[card] = state && !cardmodel::holdsNoWords(state->tables) ? &state->tables : nullptr;
    }
}

// A host card runs the timers its words give; words that leave a timer's period as it was
// leave its ticks where they were. Only the card a load frame changed is looked at again.
void VirtualBench::setHostTimers(size_t host, uint64_t nowUs) {
    const size_t card = topology_.hostCards[host];
    const cardmodel::CardTable *tables = tablesOf_[card];
    const BenchCard &hostCard = topology_.cards[card];
    const cardmodel::PortTable *pciPort =
        tables ? tables->port(hostCard.ports[*hostCard.hostPort].phyNum) : nullptr;
    hosts_[host]->timers().follow(hostTimers(pciPort, timerOverrides_), nowUs);
}

std::string VirtualBench::probe(const std::string &request) const {
    return answerProbe(topology_, tablesOf_, request);
}

bool VirtualBench::saveState() {
    trafficChanged_ = false;
    if (writeFileAtomically(statePath_, renderBenchStateJson(cardStates_, topology_, traffic_)))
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
