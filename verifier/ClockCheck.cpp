/*
 * Checks clock synchronisation: TSN clock routes by a table walk, and PTP boundary-clock chains by
 * following cables from port to port. A port's PTP state and whether a card is a grand master are
 * read from header words, those whose top 16 bits equal kHeaderWord, in the decoded comset and
 * base-station tables. checkPtpChains starts from each slave port of each card with tables that is
 * no grand master; followChain then hops over the cable to a master port and on from that card's
 * first slave port, until it meets a grand master or a break. A visited set of cards ends circles.
 */
#include "HexText.h"
#include "KindChecks.h"

#include <set>

namespace korvan::verify {
namespace {

constexpr const char* kKind = "clock synchronisation";
constexpr const char* kChainLabel = " PTP chain from ";
constexpr const char* kGrandMaster = "a grand master";
constexpr const char* kNoCable = "no cable from ";
constexpr const char* kNoTables = "an external card ends the chain at ";
constexpr const char* kNotMaster = "the port the chain reaches is no master port: ";
constexpr const char* kNoSlave = "reaches a card that is no grand master and has no slave port: ";
constexpr const char* kCircle = "the chain comes back to ";
constexpr std::uint16_t kHeaderWord = 0x0001;
constexpr std::uint64_t kGrandMasterBit = 0x100;
constexpr unsigned kMasterState = 1, kSlaveState = 2;

// The PTP state of a port, from the header words of its comset (a comset shared by two
// ports holds both headers; the NIOS port's carries no state).
unsigned ptpState(const CheckInput& input, const BenchPort& port) {
    // States of all header words are ORed, so states 1 and 2 of a shared comset give 3, which is
    // neither master nor slave; a port without a table gives 0.
    const cardmodel::CardTable* table = input.tablesOf(input.bench.cardOf(port));
    const cardmodel::PortTable* comset = table ? table->port(port.phyNum) : nullptr;
    unsigned state = 0;
    if (comset)
        for (std::uint64_t word : comset->words)
            if ((word >> 48) == kHeaderWord)
                state |= static_cast<unsigned>((word >> 8) & 0xFF);
    return state;
}

bool isGrandMaster(const CheckInput& input, const BenchCard& card) {
    const cardmodel::CardTable* table = input.tablesOf(card);
    if (!table)
        return false;
    // Only the first header word decides; a card without tables or without a header word is no
    // grand master.
    for (std::uint64_t word : table->baseStation)
        if ((word >> 48) == kHeaderWord)
            return (word & kGrandMasterBit) != 0;
    return false;
}

std::vector<const BenchPort*> slavePorts(const CheckInput& input, const BenchCard& card) {
    std::vector<const BenchPort*> slaves;
    for (std::size_t index : card.ports) {
        const BenchPort& port = input.bench.ports[index];
        // Processor ports are skipped; the order of the card's ports decides which slave
        // followChain continues from.
        if (!isProcessorPort(port) && ptpState(input, port) == kSlaveState)
            slaves.push_back(&port);
    }
    return slaves;
}

// Follows one chain from a slave port; empty when it ends on a grand master, else why not.
std::string followChain(const CheckInput& input, const BenchPort& slave) {
    // The start card is visited from the outset, so a chain coming back to it is reported as a
    // circle.
    std::set<std::size_t> visited{slave.card};
    const BenchPort* at = &slave;
    while (true) {
        const BenchPort* peer = input.bench.findPort(at->linkedTo);
        if (!peer)
            return kNoCable + at->name;
        const BenchCard& next = input.bench.cardOf(*peer);
        // The order of tests sets the reason: cable, external card, then master state, so a grand
        // master reached through a port that is no master is still a break.
        if (!next.hasTables())
            return kNoTables + peer->name;
        if (ptpState(input, *peer) != kMasterState)
            return kNotMaster + peer->name;
        if (isGrandMaster(input, next))
            return {};
        if (!visited.insert(peer->card).second)
            return kCircle + cardLabel(input, next);
        const auto slaves = slavePorts(input, next);
        if (slaves.empty())
            return kNoSlave + cardLabel(input, next);
        // Only the first slave port of an intermediate card is followed.
        at = slaves.front();
    }
}

} // namespace

std::vector<RouteVerdict> checkPtpChains(const CheckInput& input) {
    std::vector<RouteVerdict> verdicts;
    for (const BenchCard& card : input.bench.cards) {
        // Grand masters need no chain, and cards without tables have no PTP state to read.
        if (!card.hasTables() || isGrandMaster(input, card))
            continue;
        for (const BenchPort* slave : slavePorts(input, card)) {
            RouteVerdict verdict;
            const auto id = input.map.cardIds.find(card.name);
            // A card without an identifier in the route map gets 0, so its label starts "0x000".
            verdict.id = id == input.map.cardIds.end() ? 0 : id->second;
            verdict.label = hexText(verdict.id) + kChainLabel + slave->name;
            verdict.kind = kKind;
            const std::string why = followChain(input, *slave);
            if (why.empty())
                verdict.reached.push_back(kGrandMaster);
            else
                verdict.lost.push_back({kGrandMaster, why, cardLabel(input, card)});
            verdicts.push_back(std::move(verdict));
        }
    }
    return verdicts;
}

RouteVerdict checkTsnClockRoute(const CheckInput& input, const MapRoute& route, RouteVerdict verdict) {
    WalkPlan plan;
    plan.routeId = route.id;
    plan.transmitter = route.transmitter;
    // Receivers are passed as cable cards, so each counts as reached by a cable into it, not at a
    // port.
    plan.cableCards.insert(route.receivers.begin(), route.receivers.end());
    recordWalk(verdict, walkRoute(input, plan), route.receivers, "");
    return verdict;
}

} // namespace korvan::verify
