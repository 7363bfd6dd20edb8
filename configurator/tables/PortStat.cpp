/*
 * Holds a port's policing statistics (received and sent routes, bit time, card constants) and
 * derives write, read and ratio timings from them. Routes are added after clearRoutes and before
 * any compute call. Each route-based computation takes the single route of its direction, throws
 * MORE_THAN_ONE_ROUTE when there are more, and returns 0 when there is no route or the frame is
 * empty.
 */
#include "model/PortStat.h"

#include "model/Exceptions.h"
#include "model/Route.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace mwr {

const char* const PortStat::MORE_THAN_ONE_ROUTE = "Error: More than one route can't calculate policing!";

namespace {

// Nanoseconds per bit, by speed index: 10M, 100M, 1G, 10G.
const std::array<float, 4> BIT_TIME_BY_SPEED{100.0f, 10.0f, 1.0f, 0.1f};
// The frame memory moves frames in 32-byte units, four units to a line block.
const double UNIT_BITS = 256.0;
const float UNITS_PER_BLOCK = 4.0f;
const float DDR3_CYCLES_PER_BLOCK = 15.0f;

void addUnlessListed(std::vector<Route*>& routes, Route* route) {
    // Routes are matched by korvanId, not by pointer, so two Route objects with the same
    // identifier count once.
    bool listed = std::any_of(routes.begin(), routes.end(),
                              [route](const Route* held) { return held->korvanId == route->korvanId; });
    if (!listed)
        routes.push_back(route);
}

uint32_t frameSize(const Route* route) { return route ? route->frameSize : 0; }

// The frame in 32-byte units, rounded up; 0 without a route.
float frameUnits(const Route* route) {
    // Example: 100 bytes is 800 bits, and 800 / 256 = 3.125 rounds up to 4 units.
    return route ? static_cast<float>(std::ceil(route->frameSize * 8.0 / UNIT_BITS)) : 0.0f;
}

// The card's counters are whole numbers; the timing arithmetic is done in float.
float asFloat(uint32_t value) { return static_cast<float>(value); }

// Example: 4 frame units plus an encapsulation of 2 give ceil(6 / 4) = 2 blocks.
float lineBlocks(float units) { return std::ceil(units / UNITS_PER_BLOCK); }

// The two access times are added by the card's 32-bit timer before any scaling.
float accessTime(uint32_t bsTime, uint32_t objTime) {
    return static_cast<float>(static_cast<uint32_t>(bsTime + objTime));
}

} // namespace

void PortStat::addRouteTx(Route* route) { addUnlessListed(txRoutes, route); }

void PortStat::addRouteRx(Route* route) { addUnlessListed(rxRoutes, route); }

void PortStat::clearRoutes() {
    txRoutes.clear();
    rxRoutes.clear();
}

void PortStat::setFrequency(unsigned speedIndex) {
    // An index past 10G leaves bitTime unchanged.
    if (speedIndex < BIT_TIME_BY_SPEED.size())
        bitTime = BIT_TIME_BY_SPEED[speedIndex];
}

const Route* PortStat::onlyRoute(const std::vector<Route*>& routes) {
    if (routes.size() > 1)
        throw mwr_text_exception(MORE_THAN_ONE_ROUTE);
    // No route gives nullptr, which every caller turns into a zero result.
    return routes.empty() ? nullptr : routes.front();
}

// A route without a bandwidth has no transmission slot to time, like an empty frame: it
// counts for nothing rather than for an infinite time.
float PortStat::writeTime(const Route* route) const {
    // The negated comparison rejects a bandwidth of zero or below. Example: a 100-byte frame with
    // a route interframe of 12 on a 100M port (10 ns per bit) at bandwidth 0.5 takes 896 × 10 × 2
    // = 17920.
    if (frameSize(route) == 0 || !(route->bandwidth > 0))
        return 0;
    uint32_t bits = (route->frameSize + route->interframe) * 8u;
    return static_cast<float>(bits) * bitTime * (1.0f / route->bandwidth);
}

float PortStat::computeTxWriteTransmissionTime() const { return writeTime(onlyRoute(txRoutes)); }

float PortStat::computeTxRLDRAM3ReadTime(uint32_t bsTime, uint32_t objTime) const {
    const Route* route = onlyRoute(txRoutes);
    if (frameSize(route) == 0)
        return 0;
    float blocks = lineBlocks(frameUnits(route) + asFloat(encapsSize));
    // Reading costs internalClock per unit over whole blocks: with internalClock 5 and 2 blocks,
    // the cost is 5 × 8 = 40 plus the access time.
    return asFloat(internalClock) * (UNITS_PER_BLOCK * blocks) + accessTime(bsTime, objTime);
}

float PortStat::computeTxDDR3ReadTime(uint32_t bsTime, uint32_t objTime) const {
    const Route* route = onlyRoute(txRoutes);
    if (frameSize(route) == 0)
        return 0;
    float blocks = lineBlocks(frameUnits(route) + asFloat(encapsSize));
    return accessTime(bsTime, objTime) + DDR3_CYCLES_PER_BLOCK * blocks;
}

float PortStat::computeTxDataSizePlusEncapsSize() const {
    float units = frameUnits(onlyRoute(txRoutes));
    // Without a route the encapsulation is not counted either, so the result is 0 rather than
    // encapsSize.
    return units > 0 ? units + asFloat(encapsSize) : 0.0f;
}

float PortStat::computeTxBBBandwith() const {
    const Route* route = onlyRoute(txRoutes);
    if (frameSize(route) == 0 || !(bitTime > 0))
        return 0;
    // The inverse of bitTime is bits per nanosecond, so on 10G (0.1 ns) the result is 10 times the
    // route's bandwidth.
    return (1.0f / bitTime) * route->bandwidth;
}

float PortStat::computeRxWriteReceptionTime() const { return writeTime(onlyRoute(rxRoutes)); }

float PortStat::computeRxDataSize() const { return frameUnits(onlyRoute(rxRoutes)); }

float PortStat::computeRxReadReceptionTime() const {
    float units = frameUnits(onlyRoute(rxRoutes));
    // This uses the card's interframe held in this PortStat, not the route's own interframe that
    // writeTime uses.
    return units > 0 ? (units + asFloat(interframe) + asFloat(encapsSize)) * asFloat(internalClock) : 0.0f;
}

float PortStat::computeRxUnitRatio() const {
    const Route* route = onlyRoute(rxRoutes);
    float write = writeTime(route);
    float units = frameUnits(route);
    if (frameSize(route) == 0 || !(write > 0) || units == 0)
        return 0;
    // This is computeRxReadReceptionTime divided by the write time; write and units are checked
    // first, so the division never sees zero.
    return (asFloat(interframe) + units + asFloat(encapsSize)) * asFloat(internalClock) / write;
}

float PortStat::computeRxCorrectedRatio() const {
    const Route* route = onlyRoute(rxRoutes);
    float write = writeTime(route);
    if (frameSize(route) == 0 || !(write > 0))
        return 0;
    return cumulatedRatio * asFloat(busWait) / write;
}

float PortStat::computeRxFramePerTimeMax() const {
    const Route* route = onlyRoute(rxRoutes);
    float write = writeTime(route);
    if (frameSize(route) == 0 || !(write > 0))
        return 0;
    return maxFramePerTime / write;
}

float PortStat::computeRxWritingTimeOfTrame(uint32_t bsTime, uint32_t objTime, uint32_t blockTime) const {
    float units = frameUnits(onlyRoute(rxRoutes));
    if (!(units > 0))
        return 0;
    return accessTime(bsTime, objTime) + asFloat(blockTime) * lineBlocks(asFloat(encapsSize) + units);
}

// The backbone variants take their write time from the caller and do no route lookup, so they
// never throw on several routes; a write time of zero or below gives 0.
float PortStat::computeRxBBCorrectedRatio(float bbWrite) const {
    return bbWrite > 0 ? asFloat(busWait) * cumulatedRatio / bbWrite : 0.0f;
}

float PortStat::computeRxBBFramePerTimeMax(float bbWrite) const {
    return bbWrite > 0 ? maxFramePerTime / bbWrite : 0.0f;
}

float PortStat::computeRxWritingTimeOfTrameBB(uint32_t bsTime, uint32_t objTime, uint32_t blockTime,
                                              float units) const {
    return accessTime(bsTime, objTime) + asFloat(blockTime) * lineBlocks(units);
}

} // namespace mwr
