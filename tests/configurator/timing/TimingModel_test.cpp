// The delay model on networks given port by port, where paths make a cycle: the delays are
// the fixed point of the iteration, or, when it does not settle, the ports have no bound.
#include "timing/TimingModel.h"

#include <gtest/gtest.h>

namespace timing_test {
namespace {

using mwr::computeTiming;
using mwr::TimingNetwork;

// Ports P0..P(n-1) at 100 bits/us; flow k leaves by `hops` ports from Pk on, round the ring.
TimingNetwork ring(size_t ports, size_t hops, double frameBits, unsigned bagMs) {
    TimingNetwork network;
    for (size_t i = 0; i < ports; ++i)
        network.ports.push_back({"P" + std::to_string(i), 100.0});
    for (size_t k = 0; k < ports; ++k) {
        mwr::TimingFlowInput flow;
        flow.name = "F" + std::to_string(k);
        flow.bagMs = bagMs;
        flow.frameBits = frameBits;
        flow.receivers = {"R" + std::to_string(k)};
        mwr::TimingPathInput path;
        for (size_t h = 0; h < hops; ++h)
            path.ports.push_back((k + h) % ports);
        flow.paths.push_back(path);
        network.flows.push_back(flow);
    }
    return network;
}

// Three ports in a ring, each flow crossing two of them: every port is crossed first by one
// flow and second by another, so no port can be evaluated before the others.
// By symmetry every port has the same delay D, and each port carries one flow at its first
// port (burst b = 4000 bits) and one at its second (burst b + r x D, r = 4000 / 4000 = 1
// bit/us): D = 16 + (4000 + 4000 + D) / 100, so D = 96 / 0.99 = 96.9697 us, and each flow's
// bound is 2 D = 193.9394 us.
TEST(TimingCycle, SettlesOnTheFixedPoint) {
    const mwr::TimingResult result = computeTiming(ring(3, 2, 4000, 4));
    for (const mwr::PortTiming& port : result.ports) {
        EXPECT_TRUE(port.bounded) << port.reason;
        EXPECT_NEAR(port.delayUs, 96.0 / 0.99, 0.002);
        EXPECT_DOUBLE_EQ(port.loadPercent, 2.0);
    }
    for (const mwr::FlowTiming& flow : result.flows) {
        ASSERT_TRUE(flow.bounded);
        EXPECT_NEAR(flow.boundUs, 2 * 96.0 / 0.99, 0.004);
    }
}

// Four ports, each flow crossing all four at 90 % load in all: the delays feed each other by
// more than they dampen (0.225 x (0 + 1 + 2 + 3) = 1.35 per round), so no fixed point comes.
TEST(TimingCycle, WithoutFixedPointThePortsAreUnbounded) {
    const mwr::TimingResult result = computeTiming(ring(4, 4, 22500, 1));
    for (const mwr::PortTiming& port : result.ports) {
        EXPECT_FALSE(port.bounded);
        EXPECT_NEAR(port.loadPercent, 90.0, 1e-9);
    }
    EXPECT_EQ(result.ports[2].reason,
              "port P2 lies on a cycle of paths whose delays do not settle within 1000 rounds");
    for (const mwr::FlowTiming& flow : result.flows)
        EXPECT_FALSE(flow.bounded);
}

// A flow whose frame leaves a port first gives it no latency; a flow forwarded there does.
TEST(TimingModel, LatencyOnlyWhereAFlowIsForwarded) {
    TimingNetwork network = ring(2, 1, 4000, 4);
    network.flows[0].paths[0].ports = {0, 1};
    const mwr::TimingResult result = computeTiming(network);
    EXPECT_DOUBLE_EQ(result.ports[0].delayUs, 40.0);
    // F0 arrives with 4000 + 1 x 40 bits, F1 starts with 4000: 16 + 8040 / 100.
    EXPECT_DOUBLE_EQ(result.ports[1].delayUs, 96.4);
    EXPECT_DOUBLE_EQ(result.flows[0].boundUs, 136.4);
    EXPECT_EQ(result.flows[0].receivers[0].dominatingPort, 1u);

    // A frame from an Extern device: its own port is not counted, the first port counted is
    // a forwarding card's and has the latency: 16 + 4000 / 100.
    TimingNetwork fromExtern = ring(1, 1, 4000, 4);
    fromExtern.flows[0].paths[0].fromTransmitterCard = false;
    EXPECT_DOUBLE_EQ(computeTiming(fromExtern).ports[0].delayUs, 56.0);
}

} // namespace
} // namespace timing_test
