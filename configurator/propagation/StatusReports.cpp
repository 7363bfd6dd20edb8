// Status reports: every bench card periodically reports its state to one monitoring port, the
// first port of the bench declared as monitor. One route (identifier 0x401) carries all the
// reports; each card emits it along one shortest path to the monitor.
#include "model/Exceptions.h"
#include "model/LogTracer.h"
#include "model/System.h"
#include "propagation/StepLookups.h"

#include <algorithm>
#include <iostream>

namespace mwr {

namespace {
const char* const SR_TRACE_BEGIN = " ------------------- Propagate Status report Route ";
const char* const SR_TRACE_END = " ------------------- ";
const char* const NB_PATHS_TRACE = " number of paths : ";
const char* const PATH_SIZE_TRACE = " curPath Size : ";
const char* const SR_NO_CARD = "Error propagate_status_report no card found for the given route ";
const char* const SR_NO_PORT = "Error propagate_status_report no port found for the given route ";
const char* const SR_NO_PATH = "ERROR - no path found for trafic route ";

// Outside the pool of traffic route identifiers: the cards know the status report by it.
constexpr uint16_t STATUS_REPORT_ROUTE_ID = 0x401;

// Every path from the card's ports to the monitor; the card itself sends the first hop.
PathList findStatusReportPaths(System& system, Route& route, const Equipment& equipment, const Card& card) {
    const PathName& monitor = route.receivers.front();
    const std::vector<PathName> visited{cardLevelName(equipment, card)};
    PathList found;
    for (const auto& port : card.ports) {
        const Path start{Hop{nullptr, port.get()}};
        const PathName portName(equipment.name, card.name, port->name);
        if (portName == monitor) {
            found.push_back(start);
            continue;
        }
        const PathName linked = system.getPortLinked(portName);
        if (linked.isEmpty())
            continue;
        Card* linkedCard = cardNamed(system, linked, SR_NO_CARD);
        Port* linkedPort = portNamed(*linkedCard, linked, SR_NO_PORT);
        system.findPaths(route, system.findEquipment(linked.equipment), linkedCard, linkedPort, monitor,
                         start, visited, found);
    }
    return found;
}
} // namespace

void System::manageStatusReport() {
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            for (const auto& port : card->ports)
                if (port->statusReportMonitor) {
                    enableStatusReport(true);
                    buildStatusReportRoutes(getPathnameForPort(port.get()));
                    return;
                }
    enableStatusReport(false);
}

void System::enableStatusReport(bool enabled) {
    for (const auto& equipment : equipments)
        for (const auto& card : equipment->cards)
            if (card->isBenchCard())
                card->statusReportEnabled = enabled;
}

void System::buildStatusReportRoutes(PathName monitor) {
    auto route = std::make_unique<Route>(monitor);
    route->setKorvanId(STATUS_REPORT_ROUTE_ID);
    addRoute(std::move(route));
}

// One bench card that cannot reach the monitor makes the whole configuration unusable: its
// reports would be lost, so the run stops.
void System::propagate_status_report(Route& route) {
    if (route.receivers.empty())
        throw mwr_text_exception(SR_NO_PATH + std::to_string(route.korvanId));
    for (const auto& equipment : equipments) {
        for (const auto& card : equipment->cards) {
            if (!card->isBenchCard())
                continue;
            if (log().isVerbose())
                std::cout << SR_TRACE_BEGIN << route.korvanId << " " << equipment->name << "." << card->name
                          << SR_TRACE_END << "\n";
            const PathList found = findStatusReportPaths(*this, route, *equipment, *card);
            if (log().isVerbose())
                std::cout << NB_PATHS_TRACE << found.size() << "\n";
            PathList kept;
            removeWrongPaths(found, route, kept);
            if (kept.empty() || fewestHops(kept) == 0)
                throw mwr_text_exception(SR_NO_PATH + std::to_string(route.korvanId));
            const size_t shortest = fewestHops(kept);
            for (const Path& path : kept) {
                if (log().isVerbose())
                    std::cout << PATH_SIZE_TRACE << path.size() << "\n";
                if (path.size() == shortest) {
                    propagatePath(path, route, card.get());
                    break;
                }
            }
        }
    }
}

} // namespace mwr
