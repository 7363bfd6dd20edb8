// A whole bench in one process: every card of the bench document, loaded through any host
// card by the load protocol, forwarding traffic by the words it was loaded with. Each
// KorvanPCI card has channels, events and timers of its own, served to its host's programs.
#ifndef KORVAN_PLATFORM_VIRTUALBENCH_H
#define KORVAN_PLATFORM_VIRTUALBENCH_H

#include "vcard/Board.h"
#include "vcard/BenchForwarding.h"
#include "vcard/BenchTopology.h"
#include "vcard/CardFront.h"
#include "vcard/CardLogic.h"
#include "vcard/CardState.h"
#include "vcard/CardTimers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvan::vcard {

class VirtualBench {
public:
    // Traffic counts reach the state file at most this long after they change.
    static constexpr uint64_t kTrafficSaveDelayUs = 20000;

    // Throws std::runtime_error when a host card's channels cannot be made.
    VirtualBench(BenchTopology topology, const AesKey &masterKey, std::string statePath,
                 FlashProcedure flash = FlashProcedure::Nvm);
    ~VirtualBench();
    VirtualBench(const VirtualBench &) = delete;
    VirtualBench &operator=(const VirtualBench &) = delete;

    const BenchTopology &topology() const { return topology_; }
    // The host cards, in the order of `topology().hostCards`.
    size_t hostCount() const { return hosts_.size(); }
    CardFront &host(size_t index);
    // Timers every host card runs from `nowUs`, whatever its loaded words say; the others
    // are those its words give.
    void overrideTimers(std::vector<TimerPeriod> timers, uint64_t nowUs);

    // A driver write on host card `host`: a load-protocol frame travels the bench by the
    // words the cards hold now to the card that takes it, whose answers come back to that host
    // card; anything else is traffic for route `korvanId` entering the host card by its PCI port.
    void write(size_t host, uint32_t korvanId, Frame frame, uint64_t nowUs);

    const std::vector<CardTraffic> &traffic() const { return traffic_; }
    // The load state of a bench card, once a load frame reached it.
    const CardState *cardState(size_t card) const;
    // The card id of the last load frame a bench card took, if any.
    std::optional<uint32_t> idOfCard(size_t card) const;

    // The answer to a probe request (BenchProbe.h): its frames are neither counted nor queued.
    std::string probe(const std::string &request) const;

    // Writes the state file now; false when it could not be written.
    bool saveState();
    // Writes the state file when traffic changed it and the delay has passed; the time it
    // wants to be called again, if it still has something to write.
    std::optional<uint64_t> saveTraffic(uint64_t nowUs);

private:
    class HostCard;
    void noteTables();
    void setHostTimers(size_t host, uint64_t nowUs);
    void load(size_t host, uint32_t korvanId, const LoadFrame &frame, uint64_t nowUs);
    void forward(size_t host, uint32_t route, Frame frame, uint64_t nowUs);

    BenchTopology topology_;
    std::vector<std::unique_ptr<HostCard>> hosts_;
    std::vector<TimerPeriod> timerOverrides_;
    CardLogic logic_;
    // By bench card: its load state, under the id of the last load frame it took (at most one).
    std::vector<BenchState> cardStates_;
    std::vector<const cardmodel::CardTable *> tablesOf_; // by bench card
    std::vector<CardTraffic> traffic_;                   // by bench card
    std::string statePath_;
    bool trafficChanged_ = false;
    uint64_t savedAtUs_ = 0;
};

} // namespace korvan::vcard

#endif
