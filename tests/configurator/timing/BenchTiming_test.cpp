// Port loads and delay bounds of a configured bench, against the case worked by hand in
// docs/timing.md, and the two ways a port loses its bound.
#include "StarBench.h"

#include "support/DocumentBench.h"
#include "timing/BenchTiming.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace timing_test {
namespace {

const double US = 0.0005; // figures are compared to the 0.001 us they are written with

mwr::BenchTiming timingOf(const std::string& document) {
    const auto system = mwr_test::readBench(document);
    return mwr::analyseBenchTiming(*system);
}

const mwr::PortTiming& portNamed(const mwr::BenchTiming& timing, const std::string& name) {
    for (size_t i = 0; i < timing.network.ports.size(); ++i)
        if (timing.network.ports[i].name == name)
            return timing.result.ports[i];
    throw std::logic_error("no port " + name);
}

// Hand-worked case. Every link runs at C = 100 bits/us; every route has BAG 4 ms and frames
// of b = (480 + 20) x 8 = 4000 bits, so r = 4000 / 4000 = 1 bit/us.
// - Hi.PCI_i.KOR_1 (i = 1..5): one route, leaving its transmitter's card: T = 0,
//   D = 4000 / 100 = 40 us.
// - S1.BS_1.KOR_3 (routes 1, 2, each b + r x 40 = 4040): D = 16 + 8080 / 100 = 96.8 us.
// - S2.BS_2.KOR_4 (routes 3, 4, 5): D = 16 + 3 x 4040 / 100 = 137.2 us.
// - S3.BS_3.KOR_3 to H6: routes 1, 2 arrive with 4040 + 96.8 = 4136.8 bits, route 3 with
//   4040 + 137.2 = 4177.2: D = 16 + 12450.8 / 100 = 140.508 us; load 3 x 1 / 100 = 3 %.
// - S3.BS_3.KOR_4 to H7: routes 4, 5: D = 16 + 2 x 4177.2 / 100 = 99.544 us.
// Route 1: 40 + 96.8 + 140.508 = 277.308 us. Route 3: 40 + 137.2 + 140.508 = 317.708 us.
// Route 4: 40 + 137.2 + 99.544 = 276.744 us.
TEST(BenchTiming, HandWorkedCase) {
    const mwr::BenchTiming timing = timingOf(starBench(handWorkedRoutes()));
    ASSERT_EQ(timing.flows.size(), 5u);
    const mwr::PortTiming& toH6 = portNamed(timing, "S3.BS_3.KOR_3");
    EXPECT_NEAR(toH6.loadPercent, 3.0, 1e-9);
    EXPECT_NEAR(toH6.delayUs, 140.508, US);
    EXPECT_NEAR(toH6.latencyUs, 16.0, 0.0);
    EXPECT_NEAR(portNamed(timing, "H1.PCI_1.KOR_1").delayUs, 40.0, US);
    EXPECT_NEAR(portNamed(timing, "S1.BS_1.KOR_3").delayUs, 96.8, US);
    EXPECT_NEAR(portNamed(timing, "S2.BS_2.KOR_4").delayUs, 137.2, US);
    EXPECT_NEAR(portNamed(timing, "S3.BS_3.KOR_4").delayUs, 99.544, US);
    const std::vector<double> bounds = {277.308, 277.308, 317.708, 276.744, 276.744};
    for (size_t i = 0; i < bounds.size(); ++i) {
        const mwr::FlowTiming& flow = timing.result.flows[i];
        ASSERT_TRUE(flow.bounded) << flow.reason;
        EXPECT_NEAR(flow.boundUs, bounds[i], US) << "route " << i + 1;
        ASSERT_EQ(flow.receivers.size(), 1u);
        EXPECT_EQ(timing.network.flows[i].receivers[0], i < 3 ? "H6.PCI_6.PCI_0" : "H7.PCI_7.PCI_0");
    }
    // Route 1's largest delay is S3's port to H6; route 4's is S2's port to S3.
    EXPECT_EQ(timing.network.ports[timing.result.flows[0].receivers[0].dominatingPort].name, "S3.BS_3.KOR_3");
    EXPECT_EQ(timing.network.ports[timing.result.flows[3].receivers[0].dominatingPort].name, "S2.BS_2.KOR_4");
    EXPECT_EQ(mwr::thousandthsText(timing.result.flows[0].boundUs), "277.308");
}

// A sixth route from H1 to H6 without BAG: every port it leaves by has no bound, nor has any
// route crossing one of them; routes 4 and 5 share none and keep their bounds.
TEST(BenchTiming, RouteWithoutBagLeavesItsPortsUnbounded) {
    std::vector<StarRoute> routes = handWorkedRoutes();
    routes.push_back({1, 6, "", "0x1E0"});
    const mwr::BenchTiming timing = timingOf(starBench(routes));
    const mwr::PortTiming& shared = portNamed(timing, "S1.BS_1.KOR_3");
    EXPECT_FALSE(shared.bounded);
    EXPECT_EQ(shared.reason, "port S1.BS_1.KOR_3 carries route 0x1006 (TRAFFIC_ROUTE #6), which has no BAG");
    for (size_t i : {0u, 1u, 2u, 5u})
        EXPECT_FALSE(timing.result.flows[i].bounded) << "route " << i + 1;
    EXPECT_NE(timing.result.flows[2].reason.find("S3.BS_3.KOR_3"), std::string::npos);
    EXPECT_NEAR(timing.result.flows[3].boundUs, 276.744, US);
}

// The link to H6 slowed down to 10M, and a route of 1520-byte frames every 1 ms added to it:
// 3 x 1 + 12160 / 1000 = 15.16 bits/us on a 10 bits/us port, 151.6 %.
TEST(BenchTiming, OverloadedPortIsUnbounded) {
    std::vector<StarRoute> routes = handWorkedRoutes();
    routes.push_back({2, 6, "0x1", "0x5DC"});
    const mwr::BenchTiming timing = timingOf(starBench(routes, "10M"));
    const mwr::PortTiming& toH6 = portNamed(timing, "S3.BS_3.KOR_3");
    EXPECT_FALSE(toH6.bounded);
    EXPECT_NEAR(toH6.loadPercent, 151.6, 1e-9);
    EXPECT_EQ(toH6.reason, "port S3.BS_3.KOR_3 is overloaded: its routes need 151.600% of its rate (routes "
                           "0x1001 (TRAFFIC_ROUTE #1), 0x1002 (TRAFFIC_ROUTE #2), 0x1003 (TRAFFIC_ROUTE #3), "
                           "0x1006 (TRAFFIC_ROUTE #6))");
    EXPECT_FALSE(timing.result.flows[0].bounded);
    EXPECT_EQ(timing.result.flows[0].reason, toH6.reason);
    EXPECT_TRUE(timing.result.flows[4].bounded);
}

} // namespace
} // namespace timing_test
