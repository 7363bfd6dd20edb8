// Reception estimate of a card's frame memory: how long each receiving port takes to write
// its frames, how the bus shares out between the ports and the backbone, and how full the
// base-station write FIFO gets.
#include "model/Card.h"
#include "model/Route.h"
#include "tables/TrafficTiming.h"

#include <algorithm>
#include <cmath>

namespace mwr {

namespace {

const char* const RX_TITLE = "*********** RX ***********";
const char* const PORT_HEADING = "======= Port ";
const char* const PORT_HEADING_END = " =========";
const char* const CUMULATED_RATIO = "Cumulated Ratio = ";
const char* const CORRECTED_RATIO = "correctedRatio = ";
const char* const FIFO_LOAD = "BsWrObjFIFO = ";

// A backbone frame carries three header units on top of its 32-byte payload units; each
// unit takes four bus cycles of 6.4 ns, and the transfer 26 ns more.
const double UNIT_SCALE = 0.03125;
const float HEADER_UNITS = 3;
const float BB_CYCLE_TIME = 6.4f;
const float BB_CYCLES_PER_UNIT = 4;
const float BB_TRANSFER_TIME = 24 + 2;
// The bus time a backbone port holds: its frame units and five more, 10 ns each.
const float BB_HOLD_UNITS = 5;
const float BB_HOLD_UNIT_TIME = 10;

// What the card's receiving ports load onto the frame memory.
struct RxLoad {
    uint32_t shortestBackboneFrame = 0;
    std::vector<float> writeTimes;
    float sumWriteTimes = 0;
    uint16_t writingPorts = 0;
    std::vector<float> readTimes;
    std::vector<float> unitRatios;
    // Card-wide figures derived from the above.
    float backboneUnits = 0;
    float bbWrite = 0;
    float maxFramePerTime = 0;
    int32_t busWait = 0;
    float cumulated = 0;
    size_t backboneRoutes = 0;
};

void addBackboneFrames(const Port& port, RxLoad& load) {
    for (const Port::RoutePorts* record : port.getRoutePortsSortedByKorvanId()) {
        if (!timing::isPolicedRoute(*record->route))
            continue;
        uint32_t size = record->route->frameSize;
        uint32_t& shortest = load.shortestBackboneFrame;
        shortest = shortest == 0 ? size : std::min(shortest, size);
    }
}

void addPortFrames(const PortStat& stat, RxLoad& load) {
    float write = stat.computeRxWriteReceptionTime();
    load.writeTimes.push_back(write);
    load.sumWriteTimes += write;
    if (write > 0)
        ++load.writingPorts;
    load.readTimes.push_back(stat.computeRxReadReceptionTime());
    load.unitRatios.push_back(stat.computeRxUnitRatio());
}

void collectPortLoads(const Card& card, RxLoad& load) {
    for (const auto& port : card.ports) {
        if (!timing::isNetworkPort(*port))
            continue;
        if (port->isBackbone)
            addBackboneFrames(*port, load);
        else
            addPortFrames(port->portStat, load);
    }
}

// The longest write time of the card, a backbone frame's included.
void computeWriteBudget(RxLoad& load) {
    load.backboneUnits =
        static_cast<float>(std::ceil(load.shortestBackboneFrame * UNIT_SCALE)) + HEADER_UNITS;
    load.bbWrite = load.backboneUnits * BB_CYCLE_TIME * BB_CYCLES_PER_UNIT + BB_TRANSFER_TIME;
    if (load.writingPorts > 0)
        load.bbWrite = std::max(load.bbWrite, load.sumWriteTimes / load.writingPorts);
    load.writeTimes.push_back(load.bbWrite);
    load.maxFramePerTime = *std::max_element(load.writeTimes.begin(), load.writeTimes.end());
}

// Once a backbone port with traffic is met, it and every later backbone port hold the bus.
void computeBusShare(const Card& card, RxLoad& load) {
    load.busWait = timing::truncatingSum(load.readTimes);
    load.cumulated = 0;
    for (float ratio : load.unitRatios)
        load.cumulated += ratio;
    for (const auto& port : card.ports) {
        if (!port->isBackbone)
            continue;
        float hold = (load.backboneUnits + BB_HOLD_UNITS) * BB_HOLD_UNIT_TIME;
        float share = load.bbWrite > 0 ? hold / load.bbWrite : 0.0f;
        load.backboneRoutes += timing::countPolicedRecords(*port);
        if (load.backboneRoutes != 0) {
            load.cumulated += share;
            load.busWait = timing::addTruncating(load.busWait, hold);
        }
    }
}

struct PortFigures {
    float correctedRatio = 0;
    float fifoOccupancy = 0;
};

PortFigures portFigures(const Card& card, const Port& port, const RxLoad& load) {
    const PortStat& stat = port.portStat;
    PortFigures figures;
    if (!port.isBackbone) {
        figures.correctedRatio = stat.computeRxCorrectedRatio();
        figures.fifoOccupancy = stat.computeRxWritingTimeOfTrame(card.rxBsTimePerObject, card.rxTimePerObject,
                                                                 card.rxTimePer4LinesBlock) *
                                stat.computeRxFramePerTimeMax();
    } else if (load.backboneRoutes != 0) {
        figures.correctedRatio = stat.computeRxBBCorrectedRatio(load.bbWrite);
        figures.fifoOccupancy =
            stat.computeRxWritingTimeOfTrameBB(card.rxBsTimePerObject, card.rxTimePerObject,
                                               card.rxTimePer4LinesBlock, load.backboneUnits) *
            stat.computeRxBBFramePerTimeMax(load.bbWrite);
    }
    return figures;
}

} // namespace

void Card::computeRxTraffic(std::ostream& report) {
    report << RX_TITLE << '\n';
    RxLoad load;
    collectPortLoads(*this, load);
    computeWriteBudget(load);
    computeBusShare(*this, load);

    std::vector<float> fifoOccupancies;
    for (const auto& port : ports) {
        if (!timing::isNetworkPort(*port))
            continue;
        PortStat& stat = port->portStat;
        stat.busWait = static_cast<uint32_t>(load.busWait);
        stat.cumulatedRatio = load.cumulated;
        stat.maxFramePerTime = load.maxFramePerTime;
        report << PORT_HEADING << port->name << PORT_HEADING_END << '\n';
        timing::writeRatioLine(report, CUMULATED_RATIO, load.cumulated);
        PortFigures figures = portFigures(*this, *port, load);
        fifoOccupancies.push_back(figures.fifoOccupancy);
        timing::writeRatioLine(report, CORRECTED_RATIO, figures.correctedRatio);
    }
    float fifo = fifoOccupancies.empty()
                     ? 0.0f
                     : static_cast<float>(timing::truncatingSum(fifoOccupancies)) / load.maxFramePerTime;
    report << timing::ramLabel(ramType);
    timing::writeRatioLine(report, FIFO_LOAD, fifo);
    timing::writeSectionEnd(report);
}

} // namespace mwr
