// Transmission estimate of a card's frame memory: how much of the longest transmission slot
// the reads of every sending port, the backbone's included, take up.
#include "model/Card.h"
#include "model/Exceptions.h"
#include "model/Route.h"
#include "tables/TrafficTiming.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mwr {

namespace {

const char* const TX_TITLE = "*********** TX ***********";
const char* const MAX_TX_TIME = "maxTxTime = ";
const char* const TX_CHARGE_RATIO = "TX Charge Ratio = ";

const uint32_t RLDRAM3 = 1;
// A backbone frame adds 24 units of 6.4 ns to its payload units.
const float BB_EXTRA_UNITS = 24;
const float BB_UNIT_TIME = 6.4f;
// Reading a backbone frame: line blocks of four units, 10 ns per unit on RLDRAM3, 15 cycles
// of 1.87 ns per block on DDR3.
const float UNITS_PER_BLOCK = 4;
const double RLDRAM3_UNIT_TIME = 10;
const double DDR3_CYCLES_PER_BLOCK = 15;
const double DDR3_CYCLE_TIME = 1.87f;

struct TxLoad {
    std::vector<float> dataSizes;
    std::vector<float> bandwidths;
    std::vector<float> writeTimes;
    uint16_t countedPorts = 0;
    float averageData = 0;
    float bbTime = 0;
    float maxTxTime = 0;
    float readBB = 0;
};

float sum(const std::vector<float>& values) {
    float total = 0;
    for (float value : values)
        total += value;
    return total;
}

bool hasBackbonePort(const Card& card) {
    return std::any_of(card.ports.begin(), card.ports.end(),
                       [](const auto& port) { return port->isBackbone; });
}

void collectPortLoads(const Card& card, TxLoad& load) {
    for (const auto& port : card.ports) {
        if (!timing::isTimedTransmitPort(*port))
            continue;
        const PortStat& stat = port->portStat;
        load.dataSizes.push_back(stat.computeTxDataSizePlusEncapsSize());
        load.bandwidths.push_back(stat.computeTxBBBandwith());
        float write = stat.computeTxWriteTransmissionTime();
        load.writeTimes.push_back(write);
        if (write > 0 || port->hasRouteTo10GoBB())
            ++load.countedPorts;
    }
}

// Ports that only feed a 10G backbone still carry its encapsulation.
float encapsulationToBackbone(const Card& card) {
    float total = 0;
    for (const auto& port : card.ports)
        if (timing::isTimedTransmitPort(*port) && port->hasRouteTo10GoBB())
            total += static_cast<float>(port->portStat.encapsSize);
    return total;
}

// Without a counted port there is no average frame to time: the backbone slot stays 0.
void computeBackboneSlot(const Card& card, TxLoad& load) {
    float data = sum(load.dataSizes);
    if (data == 0)
        data = encapsulationToBackbone(card);
    if (load.countedPorts == 0)
        return;
    load.averageData = data / load.countedPorts;
    load.bbTime = (load.averageData + BB_EXTRA_UNITS) * BB_UNIT_TIME;
}

// With no bandwidth to share out, a port feeding a 10G backbone can be timed for one route.
void checkBackboneFeeds(const Card& card, const TxLoad& load) {
    if (sum(load.bandwidths) != 0)
        return;
    for (const auto& port : card.ports)
        if (timing::isTimedTransmitPort(*port) && port->hasRouteTo10GoBB() &&
            timing::countPolicedRecords(*port) > 1)
            throw mwr_text_exception(PortStat::MORE_THAN_ONE_ROUTE);
}

void computeMaxTxTime(const Card& card, TxLoad& load) {
    load.maxTxTime = 0;
    for (float write : load.writeTimes)
        load.maxTxTime = std::max(load.maxTxTime, write);
    for (const auto& port : card.ports)
        if (port->isBackbone && port->type != e_port_type::NIOS && port->type != e_port_type::SERVITUDE)
            load.maxTxTime = std::max(load.maxTxTime, load.bbTime);
}

// Products and sum in double, as the card's sizing sheet does, rounded once at the end.
void computeBackboneRead(const Card& card, TxLoad& load) {
    if (!hasBackbonePort(card))
        return;
    double blocks = std::ceil((load.averageData + 1) / UNITS_PER_BLOCK);
    double access = static_cast<uint32_t>(card.txBsTimePerObject + card.txTimePerObject);
    double read = card.ramType == RLDRAM3 ? blocks * UNITS_PER_BLOCK * RLDRAM3_UNIT_TIME + access
                                          : blocks * DDR3_CYCLES_PER_BLOCK * DDR3_CYCLE_TIME + access;
    load.readBB = static_cast<float>(read);
}

float portReadLoad(const Card& card, const Port& port, const TxLoad& load) {
    if (port.isBackbone)
        return (load.bbTime > 0 ? load.maxTxTime / load.bbTime : 0.0f) * load.readBB;
    const PortStat& stat = port.portStat;
    float write = stat.computeTxWriteTransmissionTime();
    float read = card.ramType == RLDRAM3
                     ? stat.computeTxRLDRAM3ReadTime(card.txBsTimePerObject, card.txTimePerObject)
                     : stat.computeTxDDR3ReadTime(card.txBsTimePerObject, card.txTimePerObject);
    return (write > 0 ? load.maxTxTime / write : 0.0f) * read;
}

} // namespace

void Card::computeTxTraffic(std::ostream& report) const {
    report << TX_TITLE << '\n';
    TxLoad load;
    collectPortLoads(*this, load);
    computeBackboneSlot(*this, load);
    checkBackboneFeeds(*this, load);
    computeMaxTxTime(*this, load);
    computeBackboneRead(*this, load);

    float total = 0;
    for (const auto& port : ports)
        if (timing::isNetworkPort(*port))
            total += portReadLoad(*this, *port, load);
    // A card with no transmission slot to fill has nothing to charge.
    float ratio = load.maxTxTime > 0 ? total / load.maxTxTime : 0.0f;

    report << MAX_TX_TIME << load.maxTxTime << '\n';
    report << timing::ramLabel(ramType);
    timing::writeRatioLine(report, TX_CHARGE_RATIO, ratio);
    timing::writeSectionEnd(report);
}

} // namespace mwr
