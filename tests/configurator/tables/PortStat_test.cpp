/*
 * Checks PortStat's per-route timing estimates against numbers worked by hand. Routes go onto a
 * transmit and a receive list through addRouteTx and addRouteRx, and setFrequency picks the bit
 * time from a speed index. Each per-route estimate reads the single route on its list, and throws
 * once a second distinct identifier is listed. The backbone figures instead use the card-wide
 * fields busWait, cumulatedRatio and maxFramePerTime, which the tests set directly. clearRoutes
 * empties both lists between runs.
 */
#include "support/ThrownText.h"
#include "support/CardBench.h"

#include "model/PortStat.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mwr {
namespace {

using mwr_test::CardBench;

// The card constants of the read-time examples: EncapsSize 2, InternalClock 5.
PortStat statWith(unsigned speedIndex) {
    // setFrequency runs first; encapsSize and internalClock are then set by hand, so every case
    // shares the same card constants.
    PortStat stat;
    stat.setFrequency(speedIndex);
    stat.encapsSize = 2;
    stat.internalClock = 5;
    return stat;
}

TEST(PortStatTest, WriteTimeScalesWithTheBitTimeOfThePortSpeed) {
    CardBench bench;
    struct Case {
        unsigned speedIndex;
        float expected;
    };
    // A 64-byte frame with interframe 12 is (64 + 12) x 8 = 608 bits; at bandwidth 1 the write
    // time is 608 x bitTime, so the bit times are 100, 10, 1 and 0.1 for indexes 0 to 3.
    const std::vector<Case> cases{{0, 60800}, {1, 6080}, {2, 608}, {3, 60.8f}};
    Route& route = bench.addRoute(0x1001, 64, 12, 1);
    for (const Case& c : cases) {
        PortStat stat = statWith(c.speedIndex);
        // The same route goes on both lists, so the transmit and receive write times must agree.
        stat.addRouteTx(&route);
        stat.addRouteRx(&route);
        EXPECT_FLOAT_EQ(stat.computeTxWriteTransmissionTime(), c.expected) << c.speedIndex;
        EXPECT_FLOAT_EQ(stat.computeRxWriteReceptionTime(), c.expected) << c.speedIndex;
    }
}

TEST(PortStatTest, UnknownSpeedIndexKeepsTheBitTime) {
    PortStat stat = statWith(2);
    // Index 4 matches no speed, so the bit time of 1 set by index 2 stays.
    stat.setFrequency(4);
    EXPECT_EQ(stat.bitTime, 1.0f);
}

TEST(PortStatTest, ReadTimesOfTheTwoMemoryTechnologies) {
    CardBench bench;
    Route& route = bench.addRoute(0x1001, 64, 12, 1);
    PortStat stat = statWith(2);
    stat.addRouteTx(&route);
    stat.addRouteRx(&route);
    // The 64-byte frame counts as 2 units, as in the report's read (2 + 12 + 2) x 5 = 80.
    EXPECT_EQ(stat.computeRxDataSize(), 2);
    // (2 data + 2 encapsulation) x internalClock 5 + access times 10 + 20 = 50.
    EXPECT_EQ(stat.computeTxRLDRAM3ReadTime(10, 20), 50);
    EXPECT_EQ(stat.computeTxDDR3ReadTime(10, 20), 45);
    EXPECT_EQ(stat.computeTxDataSizePlusEncapsSize(), 4);
    EXPECT_FLOAT_EQ(stat.computeTxBBBandwith(), 1);
    // (D + Interframe + E) x InternalClock with Interframe 12.
    stat.interframe = 12;
    // statWith leaves interframe unset, so it is given here before the read time is taken.
    EXPECT_EQ(stat.computeRxReadReceptionTime(), 80);
    // The read time over the write time: 80 / 608.
    EXPECT_FLOAT_EQ(stat.computeRxUnitRatio(), 80.0f / 608);
    // Block time 8 per line block of four units: 30 + 8 x 1.
    EXPECT_EQ(stat.computeRxWritingTimeOfTrame(10, 20, 8), 38);
}

TEST(PortStatTest, CardWideFiguresScaleByTheWriteTime) {
    CardBench bench;
    Route& route = bench.addRoute(0x1001, 64, 12, 1);
    PortStat stat = statWith(2);
    stat.addRouteRx(&route);
    stat.busWait = 80;
    stat.cumulatedRatio = 0.5f;
    stat.maxFramePerTime = 1216;
    // cumulatedRatio x busWait / write time: 0.5 x 80 / 608.
    EXPECT_FLOAT_EQ(stat.computeRxCorrectedRatio(), 0.5f * 80 / 608);
    // maxFramePerTime / write time: 1216 / 608 = 2.
    EXPECT_FLOAT_EQ(stat.computeRxFramePerTimeMax(), 2);
    // The divisor comes from the argument, not the route: 0.5 x 80 / 160 = 0.25.
    EXPECT_FLOAT_EQ(stat.computeRxBBCorrectedRatio(160), 0.25f);
    EXPECT_FLOAT_EQ(stat.computeRxBBFramePerTimeMax(608), 2);
    // A zero argument yields 0 instead of a division by zero.
    EXPECT_EQ(stat.computeRxBBCorrectedRatio(0), 0);
    EXPECT_EQ(stat.computeRxBBFramePerTimeMax(0), 0);
    // 30 + 8 x ceil(10 / 4).
    EXPECT_EQ(stat.computeRxWritingTimeOfTrameBB(10, 20, 8, 10), 54);
}

// Every per-route estimate of one list, for the empty-frame and two-route cases.
std::vector<std::function<float(const PortStat&)>> txEstimates() {
    return {
        [](const PortStat& s) { return s.computeTxWriteTransmissionTime(); },
        [](const PortStat& s) { return s.computeTxRLDRAM3ReadTime(10, 20); },
        [](const PortStat& s) { return s.computeTxDDR3ReadTime(10, 20); },
        [](const PortStat& s) { return s.computeTxDataSizePlusEncapsSize(); },
        [](const PortStat& s) { return s.computeTxBBBandwith(); },
    };
}

std::vector<std::function<float(const PortStat&)>> rxEstimates() {
    return {
        [](const PortStat& s) { return s.computeRxWriteReceptionTime(); },
        [](const PortStat& s) { return s.computeRxDataSize(); },
        [](const PortStat& s) { return s.computeRxReadReceptionTime(); },
        [](const PortStat& s) { return s.computeRxUnitRatio(); },
        [](const PortStat& s) { return s.computeRxCorrectedRatio(); },
        [](const PortStat& s) { return s.computeRxFramePerTimeMax(); },
        [](const PortStat& s) { return s.computeRxWritingTimeOfTrame(10, 20, 8); },
    };
}

TEST(PortStatTest, EmptyListsAndEmptyFramesCountForNothing) {
    CardBench bench;
    // A zero-byte frame gives no bits to write or read.
    Route& empty = bench.addRoute(0x1001, 0, 12, 1);
    // Without a bandwidth a frame has no slot to time.
    Route& unbounded = bench.addRoute(0x1002, 64, 12, 0);
    PortStat none = statWith(2);
    PortStat emptyFrame = statWith(2);
    emptyFrame.addRouteTx(&empty);
    emptyFrame.addRouteRx(&empty);
    // The card-wide figures are non-zero, so any zero below comes from the empty frame alone.
    emptyFrame.busWait = 80;
    emptyFrame.cumulatedRatio = 1;
    emptyFrame.maxFramePerTime = 100;
    // Both an empty list and a zero-byte frame must give 0 from every estimate.
    for (const PortStat* stat : {&none, &emptyFrame}) {
        for (const auto& estimate : txEstimates())
            EXPECT_EQ(estimate(*stat), 0);
        for (const auto& estimate : rxEstimates())
            EXPECT_EQ(estimate(*stat), 0);
    }
    PortStat noBandwidth = statWith(2);
    noBandwidth.addRouteTx(&unbounded);
    noBandwidth.addRouteRx(&unbounded);
    noBandwidth.maxFramePerTime = 100;
    // Only the estimates that divide by the bandwidth are checked for zero here.
    EXPECT_EQ(noBandwidth.computeTxWriteTransmissionTime(), 0);
    EXPECT_EQ(noBandwidth.computeRxWriteReceptionTime(), 0);
    EXPECT_EQ(noBandwidth.computeRxUnitRatio(), 0);
    EXPECT_EQ(noBandwidth.computeRxFramePerTimeMax(), 0);
}

TEST(PortStatTest, OneIdentifierIsListedOnceAndASecondRouteCannotBeTimed) {
    CardBench bench;
    Route& first = bench.addRoute(0x1001, 64, 12, 1);
    // It carries the same identifier but twice the size; the list keeps only the first route.
    Route& sameId = bench.addRoute(0x1001, 128, 12, 1);
    Route& other = bench.addRoute(0x1002, 64, 12, 1);
    PortStat stat = statWith(2);
    stat.addRouteRx(&first);
    stat.addRouteRx(&first);
    stat.addRouteRx(&sameId);
    stat.addRouteTx(&first);
    ASSERT_EQ(stat.rxRoutes, std::vector<Route*>{&first});
    // 608 shows the 64-byte route is timed; the 128-byte one would give (128 + 12) x 8 = 1120.
    EXPECT_FLOAT_EQ(stat.computeRxWriteReceptionTime(), 608);

    // A new identifier is listed, so each list now holds two routes.
    stat.addRouteRx(&other);
    stat.addRouteTx(&other);
    const std::string expected = "Error: More than one route can't calculate policing!";
    auto estimates = txEstimates();
    for (const auto& estimate : rxEstimates())
        estimates.push_back(estimate);
    for (size_t i = 0; i < estimates.size(); ++i) {
        // Every per-route estimate must throw the same text; i names the one that did not.
        EXPECT_EQ(mwr_test::thrownText([&] { estimates[i](stat); }), expected) << i;
    }
    // The backbone estimates work from card-wide figures only.
    EXPECT_NO_THROW(stat.computeRxBBCorrectedRatio(1));

    // Both lists are emptied, as a fresh policing run needs.
    stat.clearRoutes();
    EXPECT_TRUE(stat.txRoutes.empty());
    EXPECT_TRUE(stat.rxRoutes.empty());
}

} // namespace
} // namespace mwr
