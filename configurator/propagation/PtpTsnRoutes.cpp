// TSN PTP: the TSN grand masters exchange synchronisation frames among themselves and send
// them to every card that takes part in TSN PTP. Two special TSN routes per grand master
// carry those frames; they are then propagated like traffic routes under the special TSN
// rules of the path search.
#include "model/RouteKinds.h"
#include "model/System.h"
#include "propagation/StepLookups.h"

#include <algorithm>

namespace mwr {

namespace {
// Smallest synchronisation frame the cards accept.
constexpr uint32_t TSN_PTP_MIN_FRAME_SIZE = 72;
constexpr uint32_t TSN_PTP_NB_BUFFERS = 2;
constexpr uint32_t TSN_PTP_MASTER_SIDE = 1;

bool isPtpActiveTsnPort(const Port& port) { return port.type == e_port_type::TSN && port.ptpActive; }

bool hasPtpActiveTsnPort(const Card& card) {
    for (const auto& port : card.ports)
        if (isPtpActiveTsnPort(*port))
            return true;
    return false;
}

std::unique_ptr<TsnRoute> makeTsnPtpRoute(const PathName& master) {
    auto route = std::make_unique<TsnRoute>();
    route->transmitter = master;
    route->frameSize = std::max(route->frameSize, TSN_PTP_MIN_FRAME_SIZE);
    route->nbBuffers = TSN_PTP_NB_BUFFERS;
    return route;
}

// From one grand master to the other grand masters, in the order they were found.
std::unique_ptr<TsnRoute> makeRouteToOtherMasters(const System& system, const Card& master,
                                                  const std::vector<Card*>& masters) {
    auto route = makeTsnPtpRoute(system.getPathnameForCard(&master));
    route->isTsnMasterToMastersRoute = true;
    for (const Card* other : masters)
        if (other != &master)
            route->receivers.push_back(system.getPathnameForCard(other));
    return route;
}

// From one grand master to every other card with a PTP-active TSN port or a TSN grand master,
// external cards included, in bench order.
std::unique_ptr<TsnRoute> makeRouteToPtpCards(const System& system, const Card& master) {
    auto route = makeTsnPtpRoute(system.getPathnameForCard(&master));
    route->isTsnMasterToPtpCardsRoute = true;
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            if (card.get() != &master && (hasPtpActiveTsnPort(*card) || card->isTsnPtpGrandMaster))
                route->receivers.push_back(cardLevelName(*equipment, *card));
    return route;
}
} // namespace

void System::manageTSNPtpRoutes() {
    std::vector<Card*> masters;
    findTsnPtpMasters(masters);
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            if (card->isBenchCard())
                for (const auto& port : card->ports)
                    if (isPtpActiveTsnPort(*port))
                        port->ptpState = TSN_PTP_MASTER_SIDE;
    // A route without receiver has nothing to carry and is not kept.
    for (const Card* master : masters) {
        auto toMasters = makeRouteToOtherMasters(*this, *master, masters);
        if (!toMasters->receivers.empty())
            addRoute(std::move(toMasters));
        auto toPtpCards = makeRouteToPtpCards(*this, *master);
        if (!toPtpCards->receivers.empty())
            addRoute(std::move(toPtpCards));
    }
}

} // namespace mwr
