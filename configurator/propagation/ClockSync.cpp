// Boundary-clock PTP: one or more cards are grand masters, and every other card synchronises
// on its nearest grand master through a chain of PTP-active ports. Each port learns its role:
// master side (it sends time away from the grand master) or slave side (it receives time).
#include "model/LogTracer.h"
#include "model/System.h"
#include "propagation/StepLookups.h"

#include <algorithm>
#include <iostream>

namespace mwr {

namespace {
const char* const PTP_NO_CARD = "Error findPtpRoutes no card found for the given route ";
const char* const PTP_NO_PORT = "Error findPtpRoutes no port found for the given route ";
const char* const PTP_ADDPORT_TRACE = " +addport PTP:";

constexpr uint32_t PTP_NONE = 0;
constexpr uint32_t PTP_MASTER_SIDE = 1;
constexpr uint32_t PTP_SLAVE_SIDE = 2;

bool isPtpHopStart(const Port& port) {
    return port.ptpActive && port.type != e_port_type::PCI && port.type != e_port_type::ARM;
}

void tracePtpHop(const LogTracer& log, const PathName& card, const Port& from, const Port& to) {
    if (log.isVerbose())
        std::cout << PTP_ADDPORT_TRACE << card.asString() << "\n    " << from.name << "\n    " << to.name
                  << "\n";
}

bool contains(const std::vector<PathName>& names, const PathName& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <typename Predicate>
void appendCardsWhere(const System& system, std::vector<Card*>& cards, Predicate holds) {
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            if (holds(*card))
                cards.push_back(card.get());
}

} // namespace

size_t System::findBCPtpMasters(std::vector<Card*>& masters) const {
    appendCardsWhere(*this, masters, [](const Card& card) { return card.isPtpGrandMaster; });
    return masters.size();
}

size_t System::findTsnPtpMasters(std::vector<Card*>& masters) const {
    appendCardsWhere(*this, masters, [](const Card& card) { return card.isTsnPtpGrandMaster; });
    return masters.size();
}

void System::findPtpRoutes(Equipment* equipment, Card* card, const Card* target,
                           std::vector<PathName> visited, Path path, PathList& found) {
    const PathName cardName = cardLevelName(*equipment, *card);
    if (contains(visited, cardName))
        return;
    visited.push_back(cardName);
    if (card == target) {
        found.push_back(path);
        return;
    }
    for (const auto& port : card->ports) {
        if (!isPtpHopStart(*port))
            continue;
        const PathName linked = getPortLinked(PathName(equipment->name, card->name, port->name));
        if (linked.isEmpty())
            continue;
        Card* linkedCard = cardNamed(*this, linked, PTP_NO_CARD);
        Port* linkedPort = portNamed(*linkedCard, linked, PTP_NO_PORT);
        if (!linkedPort->ptpActive)
            continue;
        Path branch = path;
        branch.push_back(Hop{port.get(), linkedPort});
        tracePtpHop(log(), cardName, *port, *linkedPort);
        findPtpRoutes(findEquipment(linked.equipment), linkedCard, target, visited, branch, found);
    }
}

// Each hop goes from the synchronising side towards the grand master: its first port
// receives time, its second port sends it.
void System::propagatePtpPath(const Path& path) {
    for (const Hop& hop : path) {
        hop.in->ptpState = PTP_SLAVE_SIDE;
        hop.out->ptpState = PTP_MASTER_SIDE;
    }
}

// Without any grand master every card keeps its own time: all cards act as grand masters and
// no port takes a role.
void System::manageBCPtpStatuses() {
    std::vector<Card*> masters;
    if (findBCPtpMasters(masters) == 0) {
        for (const auto& equipment : equipments)
            for (const auto& card : equipment->cards) {
                card->isPtpGrandMaster = true;
                for (const auto& port : card->ports)
                    port->ptpState = PTP_NONE;
            }
        return;
    }
    for (const auto& equipment : equipments) {
        for (const auto& card : equipment->cards) {
            if (std::find(masters.begin(), masters.end(), card.get()) != masters.end()) {
                for (const auto& port : card->ports)
                    if (port->ptpActive)
                        port->ptpState = PTP_MASTER_SIDE;
                continue;
            }
            PathList found;
            for (const Card* master : masters)
                findPtpRoutes(equipment.get(), card.get(), master, {}, {}, found);
            if (found.empty())
                continue;
            const size_t fewest = fewestHops(found);
            for (const Path& path : found)
                if (path.size() == fewest)
                    propagatePtpPath(path);
        }
    }
}

void System::managePtpStatuses() {
    manageBCPtpStatuses();
    manageTSNPtpRoutes();
}

} // namespace mwr
