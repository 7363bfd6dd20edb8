// Application routes: the overseer's order and status routes, the routes each application
// produces and consumes, and the port names of partitioned-target applications.
#include "app_bench.h"

#include "model/Application.h"
#include "model/Route.h"
#include "propagation/RouteRecordsView.h"

#include <gtest/gtest.h>

namespace {

using namespace mwr;
using namespace benchtest;

// Turns each overseer order or status route into one line: hex id, kind, transmitter, first
// receiver, frame size, then each message's name, payload size and nbBufferApp. All other routes
// are skipped. receivers.at(0) throws if a route has no receiver.
std::string overseerRoutes(const System& system) {
    std::string text;
    for (const auto& route : system.routes) {
        if (!route->isOverseerOrderRoute && !route->isOverseerStatusRoute)
            continue;
        text += hexId(route->korvanId) + (route->isOverseerOrderRoute ? " order " : " status ") +
                route->transmitter.asString() + " -> " + route->receivers.at(0).asString() + " size " +
                std::to_string(route->frameSize);
        for (const auto& message : route->messages)
            text += " " + message->name + "/" + std::to_string(message->payloadSize) + "/" +
                    std::to_string(message->nbBufferApp);
        text += "\n";
    }
    return text;
}

TEST(Applications, OverseerSupervisesEveryOtherApplication) {
    // The overseer is on H1.P1, two lynkwrApps are on H2.P2, and an externApp shares the
    // overseer's card.
    const auto system = readBench(appBench({
        {"SUP", "overseer", "H1.P1", "0x0"},
        {"A1", "lynkwrApp", "H2.P2", "0x8"},
        {"A2", "lynkwrApp", "H2.P2", "0x8"},
        {"A3", "externApp", "H1.P1", "0x10"},
    }));
    const auto& overseer = dynamic_cast<const Overseer&>(application(*system, "SUP"));
    // The count covers the three applications other than the overseer.
    EXPECT_EQ(overseer.nbSupervisedApps, 3);
    // Applications in name order; the external application on the overseer's own card is
    // reached on that card's PCI port.
    EXPECT_EQ(overseerRoutes(*system), "0x1001 order H1/P1/ -> H2/P2/ size 64 order0/4/1\n"
                                       "0x1002 status H2/P2/ -> H1/P1/ size 64 status0/4/1\n"
                                       "0x1003 order H1/P1/ -> H2/P2/ size 64 order1/4/1\n"
                                       "0x1004 status H2/P2/ -> H1/P1/ size 64 status1/4/1\n"
                                       "0x1005 order H1/P1/ -> H1/P1/ size 64 order2/4/1\n"
                                       "0x1006 status H1/P1/ -> H1/P1/ size 64 status2/4/1\n");
    // Ids run from 0x1001 as one pair per application: A1 gets 0x1001/0x1002, A2 gets
    // 0x1003/0x1004 and A3 gets 0x1005/0x1006. The overseer holds all six as input routes and none
    // as outputs.
    EXPECT_EQ(routeIds(overseer.inputRoutes), "0x1001 0x1002 0x1003 0x1004 0x1005 0x1006");
    EXPECT_EQ(routeIds(overseer.outputRoutes), "");
    // A supervised application lists both its order route and its status route as outputs.
    EXPECT_EQ(routeIds(application(*system, "A1").outputRoutes), "0x1001 0x1002");
    EXPECT_EQ(routeIds(application(*system, "A3").outputRoutes), "0x1005 0x1006");
    // The external application has no input routes, even though its order route ends on its card.
    EXPECT_EQ(routeIds(application(*system, "A3").inputRoutes), "");
    // On H1/P1, orders bound for H2 leave through K1, and statuses arriving over K1 go to PCI0.
    // The A3 pair never leaves PCI0, and H2/P2 mirrors the pattern.
    EXPECT_EQ(describeRouteRecords(*system), "H1/P1 id=0x00\n"
                                             "  PCI0 0x1001 KORVAN [overseer-order] -> K1\n"
                                             "  PCI0 0x1002 KORVAN [overseer-status] -> PCI0\n"
                                             "  PCI0 0x1003 KORVAN [overseer-order] -> K1\n"
                                             "  PCI0 0x1004 KORVAN [overseer-status] -> PCI0\n"
                                             "  PCI0 0x1005 KORVAN [overseer-order] -> PCI0\n"
                                             "  PCI0 0x1006 KORVAN [overseer-status] -> PCI0\n"
                                             "  K1 0x1002 KORVAN [overseer-status] -> PCI0\n"
                                             "  K1 0x1004 KORVAN [overseer-status] -> PCI0\n"
                                             "H2/P2 id=0x00\n"
                                             "  PCI0 0x1001 KORVAN [overseer-order] -> PCI0\n"
                                             "  PCI0 0x1002 KORVAN [overseer-status] -> K1\n"
                                             "  PCI0 0x1003 KORVAN [overseer-order] -> PCI0\n"
                                             "  PCI0 0x1004 KORVAN [overseer-status] -> K1\n"
                                             "  K1 0x1001 KORVAN [overseer-order] -> PCI0\n"
                                             "  K1 0x1003 KORVAN [overseer-order] -> PCI0\n");
}

// Lists each partitioned-port entry as route id, frame size, direction (0 prints as "in", anything
// else as "out") and the two port names.
std::string apexPorts(const Application& app) {
    std::string text;
    for (const s_apexAppInfo& info : app.apexAppInfos)
        text += hexId(info.routeId) + " " + std::to_string(info.frameSize) +
                (info.direction == 0 ? " in " : " out ") + info.firstPortName + " " + info.secondPortName +
                "\n";
    return text;
}

// Lists each device-file entry with the same direction rule, followed by its port index and
// direction index.
std::string deviceFiles(const Application& app) {
    std::string text;
    for (const s_iosAppInfo& info : app.iosAppInfos)
        text += hexId(info.routeId) + " " + std::to_string(info.frameSize) +
                (info.direction == 0 ? " in " : " out ") + std::to_string(info.portIndex) + " " +
                std::to_string(info.directionIndex) + "\n";
    return text;
}

TEST(Applications, PartitionedApplicationsNumberTheirPortsPerCard) {
    // The draft fields are id, transmitter, receiver, frame size, producer and consumer. Routes
    // consumed on H1 come from H2, and routes produced on H1 go to H2.
    const auto system = readBench(appBench(
        {
            {"APX", "vxworksApex", "H1.P1", "0x8"},
            {"IOS", "vxworksIos", "H1.P1", "0x8"},
            {"IOS2", "vxworksIos", "H1.P1", "0x8"},
        },
        {
            {"0x2001", "H2.P2.PCI0", "H1.P1.PCI0", "0x40", "", "APX"},
            {"0x2002", "H2.P2.PCI0", "H1.P1.PCI0", "0x80", "", "APX"},
            {"0x2003", "H1.P1.PCI0", "H2.P2.PCI0", "0x100", "APX", ""},
            {"0x2004", "H2.P2.PCI0", "H1.P1.PCI0", "0x40", "", "IOS"},
            {"0x2005", "H1.P1.PCI0", "H2.P2.PCI0", "0x40", "IOS", ""},
            {"0x2006", "H2.P2.PCI0", "H1.P1.PCI0", "0x40", "", "IOS2"},
        }));
    const Application& apex = application(*system, "APX");
    EXPECT_EQ(routeIds(apex.inputRoutes), "0x2001 0x2002");
    EXPECT_EQ(routeIds(apex.outputRoutes), "0x2003");
    // Frame sizes print in decimal: 0x40 is 64, 0x80 is 128 and 0x100 is 256. Inputs are numbered
    // port0 and port1 in route order, while the single output starts again at port0 with its two
    // names swapped.
    EXPECT_EQ(apexPorts(apex), "0x2001 64 in port0_SOURCE port0_DEST\n"
                               "0x2002 128 in port1_SOURCE port1_DEST\n"
                               "0x2003 256 out port0_DEST port0_SOURCE\n");
    EXPECT_EQ(deviceFiles(apex), "");
    // The device-file numbers go on from one application to the next on the same card.
    EXPECT_EQ(deviceFiles(application(*system, "IOS")), "0x2004 64 in 0 0\n0x2005 64 out 1 0\n");
    // IOS used port indices 0 and 1, so IOS2's input takes 2. The direction index counts per
    // direction on the card, so this second input gets 1.
    EXPECT_EQ(deviceFiles(application(*system, "IOS2")), "0x2006 64 in 2 1\n");
    // A vxworksIos application gets no partitioned-port entries, just as the apex application gets
    // no device files.
    EXPECT_EQ(apexPorts(application(*system, "IOS")), "");
    // No overseer, no order or status route.
    for (const auto& route : system->routes)
        EXPECT_FALSE(route->isOverseerOrderRoute || route->isOverseerStatusRoute);
}

} // namespace
