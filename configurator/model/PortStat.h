#pragma once
// Traffic timing of one port: the routes that arrive on it and leave by it, the card's
// timing constants, and the per-port estimates the policing report is built from. Every
// estimate works in single precision, as the card's own sizing sheets do; integer sums stay
// 32-bit unsigned where the hardware counters are. The record belongs to each port; the
// estimates are the tables layer's (tables/PortStat.cpp), which nothing below it calls.
#include <cstdint>
#include <vector>

namespace mwr {

class Route;

class PortStat {
public:
    static const char* const MORE_THAN_ONE_ROUTE;

    // Appends the route unless a route with the same identifier is already listed.
    void addRouteTx(Route* route);
    void addRouteRx(Route* route);
    void clearRoutes();
    // Speed index 0 "10M", 1 "100M", 2 "1G", 3 "10G"; any other index keeps the bit time.
    void setFrequency(unsigned speedIndex);

    // --- Transmission (over txRoutes) ---
    float computeTxWriteTransmissionTime() const;
    float computeTxRLDRAM3ReadTime(uint32_t bsTime, uint32_t objTime) const;
    float computeTxDDR3ReadTime(uint32_t bsTime, uint32_t objTime) const;
    float computeTxDataSizePlusEncapsSize() const;
    float computeTxBBBandwith() const;

    // --- Reception (over rxRoutes) ---
    float computeRxWriteReceptionTime() const;
    float computeRxDataSize() const;
    float computeRxReadReceptionTime() const;
    float computeRxUnitRatio() const;
    float computeRxCorrectedRatio() const;
    float computeRxFramePerTimeMax() const;
    float computeRxWritingTimeOfTrame(uint32_t bsTime, uint32_t objTime, uint32_t blockTime) const;

    // --- Backbone reception, from card-wide figures ---
    float computeRxBBCorrectedRatio(float bbWrite) const;
    float computeRxBBFramePerTimeMax(float bbWrite) const;
    float computeRxWritingTimeOfTrameBB(uint32_t bsTime, uint32_t objTime, uint32_t blockTime,
                                        float units) const;

    // Nanoseconds per bit on the port's link; 0 until the speed is set.
    float bitTime = 0;
    uint32_t encapsSize = 0;
    uint32_t interframe = 0;
    uint32_t internalClock = 0;
    // Card-wide reception figures, set by the card's reception estimate.
    uint32_t busWait = 0;
    float cumulatedRatio = 0;
    float maxFramePerTime = 0;
    // Non-owning, without two routes of one identifier, in the order added.
    std::vector<Route*> txRoutes;
    std::vector<Route*> rxRoutes;

private:
    // The single route of a list, or null for an empty list; a second route cannot be timed
    // and throws MORE_THAN_ONE_ROUTE.
    static const Route* onlyRoute(const std::vector<Route*>& routes);
    float writeTime(const Route* route) const;
};

} // namespace mwr
