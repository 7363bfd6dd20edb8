// The policing report: the reception and transmission sections of every switch card, after
// each of its ports has been given the routes it receives and sends.
#include "model/Describe.h"
#include "model/FileHelpers.h"
#include "model/InContext.h"
#include "model/RouteDescription.h"
#include "model/System.h"
#include "tables/TrafficTiming.h"

#include <sstream>

namespace mwr {

namespace {

const char* const POLICING_FOR = "Policing for ";
const char* const RECEIVES = ", which receives ";
const char* const SENDS = ", which sends ";
const char* const CARRIES = ", which carries ";
const char* const ROUTE_SEPARATOR = ", ";

ErrorContext withRoutes(ErrorContext port, const char* how, const std::string& routes) {
    port.element += how + routes;
    return port;
}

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

std::string routeNames(const std::vector<Route*>& routes) {
    std::string text;
    for (const Route* route : routes)
        text += (text.empty() ? "" : ROUTE_SEPARATOR) + describeRoute(*route).name;
    return text;
}

std::vector<Route*> policedRoutes(const Port& port) {
    std::vector<Route*> routes;
    for (const Port::RoutePorts* record : port.getRoutePortsSortedByKorvanId())
        if (timing::isPolicedRoute(*record->route))
            routes.push_back(record->route);
    return routes;
}

// The check times a port for one route at a time: the first port it meets with several, in
// the order it meets them (receiving ports that are not backbones, then sending ports, then
// ports that feed a 10G backbone), is the one a failed check is about.
ErrorContext policingContext(const Card& card) {
    for (const auto& port : card.ports)
        if (timing::isNetworkPort(*port) && !port->isBackbone && port->portStat.rxRoutes.size() > 1)
            return withRoutes(describe(*port), RECEIVES, routeNames(port->portStat.rxRoutes));
    for (const auto& port : card.ports)
        if (timing::isTimedTransmitPort(*port) && port->portStat.txRoutes.size() > 1)
            return withRoutes(describe(*port), SENDS, routeNames(port->portStat.txRoutes));
    for (const auto& port : card.ports)
        if (timing::isTimedTransmitPort(*port) && port->hasRouteTo10GoBB() &&
            timing::countPolicedRecords(*port) > 1)
            return withRoutes(describe(*port), CARRIES, routeNames(policedRoutes(*port)));
    return describe(card);
}

void writeCardPolicing(std::ostream& report, const std::string& equipmentName, Card& card) {
    report << POLICING_FOR << equipmentName << '.' << card.name << '\n';
    loadPortStats(card);
    inContext([&] { return policingContext(card); },
              [&] {
                  card.computeRxTraffic(report);
                  card.computeTxTraffic(report);
              });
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
