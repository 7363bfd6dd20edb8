// The policing report: the reception and transmission sections of every switch card, after
// each of its ports has been given the routes it receives and sends.
#include "model/FileHelpers.h"
#include "model/System.h"
#include "tables/TrafficTiming.h"

#include <sstream>

namespace mwr {

namespace {

const char* const POLICING_FOR = "Policing for ";

// Fills the port statistics of the card afresh: the card constants, each port's speed, and
// every policed route on the port it arrives by and on the ports it leaves by.
void loadPortStats(Card& card) {
    for (const auto& port : card.ports)
        port->portStat.clearRoutes();
    for (const auto& port : card.ports) {
        port->setPortStatFrequency();
        port->setPortStatEncapsSize(card.encapsSize);
        port->setPortStatInterframe(card.interframe);
        port->setPortStatInternalClock(card.internalClock);
        for (const Port::RoutePorts* record : port->getRoutePortsSortedByKorvanId()) {
            if (!timing::isPolicedRoute(*record->route))
                continue;
            port->addPortStatRouteRx(record->route);
            for (Port* out : record->outputPorts)
                out->addPortStatRouteTx(record->route);
        }
    }
}

void writeCardPolicing(std::ostream& report, const std::string& equipmentName, Card& card) {
    report << POLICING_FOR << equipmentName << '.' << card.name << '\n';
    loadPortStats(card);
    card.computeRxTraffic(report);
    card.computeTxTraffic(report);
}

} // namespace

// The report is written once rendered. When a card cannot be policed, the report still
// shows what was rendered up to that card's failing section, so the user sees where the
// check stopped, and the error goes on to the caller.
void System::checkPolicing(const std::string& reportPath) {
    writeFullFile(reportPath, policingReport(reportPath));
}

std::string System::policingReport(const std::string& reportPath) {
    std::ostringstream report;
    try {
        for (const auto& equipment : equipments)
            for (const auto& card : equipment->cards)
                if (card->type == TYPE_CARD::KorvanBS)
                    writeCardPolicing(report, equipment->name, *card);
    } catch (...) {
        try {
            writeFullFile(reportPath, report.str());
        } catch (...) {
            // The policing error is the one to report; the unwritable path is secondary.
        }
        throw;
    }
    return report.str();
}

} // namespace mwr
