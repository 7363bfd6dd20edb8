// Words of each kind against values worked out by hand.
#include "TableBench.h"

#include "model/Exceptions.h"

#include <gtest/gtest.h>

namespace mwr {
namespace {

using Words = std::vector<uint64_t>;

// Three configuration routes recorded on the entry card give three storage words after the leading
// 0x0001000000000000 word, with second bytes running 0x30, 0x31 and 0x32.
TEST(StorageWords, ConfigurationRoutesOfTheEntryCard) {
    TableBench bench("KorvanPCI", 0x500);
    Port& pci = bench.addPort(e_port_type::PCI, 5);
    Port& net = bench.addPort(e_port_type::KORVAN, 6);
    bench.record(pci, bench.addConfigRoute(0x500));
    bench.record(net, bench.addConfigRoute(0x502), {&net});
    bench.record(net, bench.addConfigRoute(0x501), {&net});
    EXPECT_EQ(bench.generate().baseStation,
              (Words{0x0001000000000000, 0x8030010C00000038, 0x8031010C00000038, 0x8032010C00000038}));
}

TEST(StorageWords, OwnConfigurationRouteOfASwitchTakesTwoIndexes) {
    TableBench bench("KorvanBS", 0x501);
    Port& port = bench.addPort(e_port_type::KORVAN, 1);
    // On a KorvanBS card its own configuration route 0x501 takes two storage words, 0x30 and 0x31;
    // on the KorvanPCI card above, its own route 0x500 takes one.
    bench.record(port, bench.addConfigRoute(0x501));
    EXPECT_EQ(bench.generate().baseStation,
              (Words{0x0001000000000000, 0x8030010C00000038, 0x8031010C00000038}));
    // Both indexes get entries; the mapping names the last storage index.
    EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x4000, 0x4FFF),
              (Words{0x4030003100000501, 0x4031003100000501}));
}

TEST(StorageWords, TrafficRoutesTakeBuffersFromTheRunningOffset) {
    TableBench bench("KorvanBS", 0x501);
    Port& port = bench.addPort(e_port_type::KORVAN, 1);
    Route& first = bench.addRoute(0x1001);
    first.nbBuffers = 3;
    first.frameSize = 200;                  // buffer size 2, unit 3
    Route& second = bench.addRoute(0x1002); // no buffer count: queued routes get two
    Route& response = bench.addRoute(0);
    response.isMmResponseRoute = true;
    Route& report = bench.addRoute(0x401);
    report.isStatusReportRoute = true;
    for (Route* route : {&first, &second, &response, &report})
        bench.record(port, *route);
    // The second route's last byte 0x89 is the first's 0x80 plus its three buffers of unit 3; the
    // response and status report routes add no storage word, so only two route words follow the
    // leading one.
    EXPECT_EQ(bench.generate().baseStation,
              (Words{0x0001000000000000, 0x8030030200000080, 0x8031020C00000089}));
}

TEST(StorageWords, TooManyRoutesOnTheBaseStation) {
    TableBench bench("KorvanBS", 0x501);
    Port& port = bench.addPort(e_port_type::KORVAN, 1);
    // Storage indexes start at 0x30, so these 4049 routes would need 0x30 through 0x1000, one past
    // the 0xFFF limit named in the message.
    for (uint16_t id = 0x1001; id < 0x1001 + 4096 - 0x30 + 1; ++id)
        bench.record(port, bench.addRoute(id));
    EXPECT_EQ(thrownText([&] { bench.generate(); }), "There is more than 0xFFF routes on the base station");
    // A failed generation leaves neither the generated flag set nor any base station word behind.
    EXPECT_FALSE(bench.card->tableGenerated);
    EXPECT_TRUE(bench.card->confTable.baseStation.empty());
}

TEST(ClassificationTable, EntriesInOrderPaddedWithZeros) {
    struct Case {
        const char* name;
        std::vector<RouteType> routeTypes;
        bool ethFlags;
        Words expected;
    };
    // Both cases expect all eight entries 0x0D00 to 0x0D07; in the korvan-only case every row
    // after the first carries zeros after its kind.
    const std::vector<Case> cases = {
        {"korvan only",
         {RouteType::KORVAN},
         false,
         {0x0D00140008000000, 0x0D01000000000000, 0x0D02000000000000, 0x0D03000000000000, 0x0D04000000000000,
          0x0D05000000000000, 0x0D06000000000000, 0x0D07000000000000}},
        {"every row",
         {RouteType::TSN, RouteType::ETH, RouteType::A664P7, RouteType::DISCRET},
         true,
         {0x0D00140008000000, 0x0D01321108000033, 0x0D02320108000033, 0x0D03310608000011, 0x0D04311108000011,
          0x0D05310108000011, 0x0D06110008060021, 0x0D07110008000010}},
    };
    for (const auto& c : cases) {
        TableBench bench;
        Port& port = bench.addPort(e_port_type::KORVAN, 1);
        uint16_t id = 0x1001;
        for (RouteType type : c.routeTypes) {
            auto& route = bench.addRoute<EthRoute>(id++, type);
            // id has already been incremented, so each route's ipDst is its own id plus one.
            route.ipDst = id;
            // The four protocol flags follow ethFlags together, so the two cases differ in both
            // route types and flags.
            route.tcpSupport = route.udpSupport = route.icmpSupport = route.arpSupport = c.ethFlags;
            bench.record(port, route);
        }
        bench.generate();
        EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x0D00, 0x0D07), c.expected) << c.name;
    }
}

TEST(PortWords, HeaderContextAndSpeed) {
    TableBench bench("KorvanBS", 0x501);
    bench.card->statusReportEnabled = true;
    Port& port = bench.addPort(e_port_type::KORVAN, 3);
    port.name = "ABCDEFGHIJKLMN";
    port.ptpState = 2;
    port.minRxIfg = 5;
    port.lsbMask = 0x11;
    port.msbMask = 0x22;
    // With isConfigSpeedPort set, the generated table records speed 2 for comset 3.
    port.isConfigSpeedPort = true;
    ConfTable& table = bench.generate(0x12);
    EXPECT_EQ(table.comsetSpeed[3], 2);
    // The two name words hold only the first twelve of the fourteen letters, six per word, as the
    // ASCII codes of ABCDEF and GHIJKL.
    EXPECT_EQ(bench.comset(3), (Words{0x0007000003000000, 0x0008414243444546, 0x00094748494A4B4C,
                                      0x0001000000000201, 0x0004000000000011, 0x0005000000000022,
                                      0x0006000000020103, 0x001A000000000052, 0x0030000000000008}));
}

} // namespace
} // namespace mwr
