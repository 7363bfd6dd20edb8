// Port words other than route entries, against values worked out by hand.
#include "TableBench.h"

#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace mwr {
namespace {

using Words = std::vector<uint64_t>;
using T = e_port_type;

// The factory builds the port on each case's fresh bench; expected holds only the words of kind
// 0x0030 for that port.
struct TransmitterCase {
    const char* name;
    std::function<Port&(TableBench&)> makePort;
    Words expected; // words of kind 0x0030
};

Port& outputPort(TableBench& bench, T type) {
    Port& port = bench.addPort(type, 1);
    port.isUsedAsOutput = true;
    return port;
}

// peers is static, so the linked port outlives each case's bench and stays out of the card whose
// tables are generated; each call adds one more port 9 to it.
Port& linkedKorvan(TableBench& bench, T peerType) {
    Port& port = outputPort(bench, T::KORVAN);
    static TableBench peers;
    port.linkedPort = &peers.addPort(peerType, 9);
    return port;
}

// Adds one route per given type from Korvan port 2 to output port 1, so port 1 transmits exactly
// those route types.
Port& transmittingKorvan(TableBench& bench, std::initializer_list<RouteType> types) {
    Port& port = outputPort(bench, T::KORVAN);
    Port& in = bench.addPort(T::KORVAN, 2);
    uint16_t id = 0x1001;
    for (RouteType type : types) {
        auto& route = bench.addRoute<EthRoute>(id++, type);
        // id was already incremented, so route 0x1001 gets ipDst 0x1002; every route gets a
        // distinct destination.
        route.ipDst = id;
        bench.record(in, route, {&port});
    }
    return port;
}

// The expected values: 0 for backbone or Korvan-to-Korvan output, 0x08 for Ethernet, 0x10 for
// AFDX, and no word for PCI or unused ports.
TEST(PortWords, TransmitterFormat) {
    const std::vector<TransmitterCase> cases = {
        {"backbone",
         [](TableBench& b) -> Port& {
             Port& p = outputPort(b, T::KORVAN);
             p.isBackbone = true;
             return p;
         },
         {0x0030000000000000}},
        {"Ethernet port", [](TableBench& b) -> Port& { return outputPort(b, T::ETH); }, {0x0030000000000008}},
        {"clock synchronisation",
         [](TableBench& b) -> Port& {
             // The port is not marked as output; ptpState 1 alone brings the Ethernet word.
             Port& p = b.addPort(T::KORVAN, 1);
             p.ptpState = 1;
             return p;
         },
         {0x0030000000000008}},
        {"korvan towards Ethernet",
         [](TableBench& b) -> Port& { return linkedKorvan(b, T::ETH); },
         {0x0030000000000008}},
        {"korvan towards AFDX",
         [](TableBench& b) -> Port& { return linkedKorvan(b, T::A664P7); },
         {0x0030000000000010}},
        {"korvan towards korvan",
         [](TableBench& b) -> Port& { return linkedKorvan(b, T::KORVAN); },
         {0x0030000000000000}},
        {"AFDX port", [](TableBench& b) -> Port& { return outputPort(b, T::A664P7); }, {0x0030000000000010}},
        {"korvan sending Ethernet routes",
         [](TableBench& b) -> Port& { return transmittingKorvan(b, {RouteType::ETH}); },
         {0x0030000000000008}},
        {"korvan sending AFDX routes",
         [](TableBench& b) -> Port& { return transmittingKorvan(b, {RouteType::A664P7}); },
         {0x0030000000000010}},
        {"PCI port has none", [](TableBench& b) -> Port& { return outputPort(b, T::PCI); }, {}},
        {"unused port has none", [](TableBench& b) -> Port& { return b.addPort(T::KORVAN, 1); }, {}},
    };
    // Each case gets its own bench, so ports and routes from one case never reach another.
    for (const auto& c : cases) {
        TableBench bench;
        Port& port = c.makePort(bench);
        bench.generate();
        EXPECT_EQ(TableBench::ofKinds(bench.comset(port.phyNum), 0x0030, 0x0030), c.expected) << c.name;
    }
}

TEST(PortWords, PortSendingEthernetAndAfdxFails) {
    TableBench bench;
    // One Korvan port sending both an Ethernet and an AFDX route must stop generation with this
    // text.
    transmittingKorvan(bench, {RouteType::ETH, RouteType::A664P7});
    EXPECT_EQ(thrownText([&] { bench.generate(); }),
              "There was an issue during the ktb generation :\nThe port is transmitting eth and afdx");
}

TEST(PortWords, AfdxSwitchOutputWithoutRoutes) {
    TableBench bench("KorvanBS", 0x501);
    auto& port = bench.addPort<AfdxPort>(T::A664P7, 1);
    port.isUsedAsOutput = true;
    port.maxDelay = 1234;
    bench.generate();
    // All words from kind 0x0019 to 0x0031 in order, ending with the AFDX transmitter word 0x10.
    EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x0019, 0x0031),
              (Words{0x0019000000000922, 0x001A000000000002, 0x00310000000801F4, 0x0030000000000010}));
}

TEST(PortWords, ParameterWords) {
    struct Case {
        const char* name;
        std::function<Port&(TableBench&)> makePort;
        Words expected; // words of kinds 0x0040 to 0x0120
    };
    const std::vector<Case> cases = {
        {"ARINC825 without data rate",
         [](TableBench& b) -> Port& {
             // In the 0x0040 word, 0x010200030004 holds cyclicMode 1, maxNbFrame 2, cycleTime 3
             // and producerId 4, from the top byte down to the low 16 bits.
             auto& p = b.addPort<Arinc825Port>(T::ARINC825, 1);
             p.cyclicMode = true;
             p.maxNbFrame = 2;
             p.cycleTime = 3;
             p.producerId = 4;
             p.clockDivider = 1;
             p.selfTestEnable = true;
             return p;
         },
         {0x0040010200030004, 0x0100000000000021, 0x0101000000000089, 0x01040000000000EF, 0x01140000000000FF,
          0x01150000000000FF, 0x01160000000000FF, 0x01170000000000FF, 0x012000000000000C}},
        {"ARINC825 data rate",
         [](TableBench& b) -> Port& {
             auto& p = b.addPort<Arinc825Port>(T::ARINC825, 1);
             // Only a port with a data rate gets a 0x0050 word; here it carries the value 1.
             p.dataRate = 1;
             p.clockActivated = true;
             p.listenOnlyMode = true;
             return p;
         },
         {0x0040000000000000, 0x0050000000000001, 0x0100000000000021, 0x0101000000000080, 0x01040000000000EF,
          0x01140000000000FF, 0x01150000000000FF, 0x01160000000000FF, 0x01170000000000FF,
          0x012000000000000A}},
        {"ARINC429",
         [](TableBench& b) -> Port& {
             auto& p = b.addPort<Arinc429Port>(T::ARINC429, 1);
             // The same 0x0040 layout holds: mode 5 takes the byte where ARINC825 puts its cyclic
             // flag.
             p.mode = 5;
             p.maxNbFrame = 2;
             p.cycleTime = 3;
             p.producerId = 4;
             p.is50kbpsLowSpeed = true;
             p.sdiBit10 = true;
             p.rxParity = 1;
             p.rxDataRate = 1;
             p.txBit32Usage = 1;
             return p;
         },
         {0x0040050200030004, 0x0050000000000001, 0x010400000000004B, 0x0114000000000004}},
        {"MIL1553",
         [](TableBench& b) -> Port& {
             auto& p = b.addPort<MIL1553Port>(T::MIL1553, 1);
             p.prodId = 1;
             p.sequenceNumber = 2;
             // Only the low 24 bits reach word 0x0042: 0x12345678 becomes 0x345678.
             p.clockCycle = 0x12345678;
             return p;
         },
         {0x0040000000000001, 0x0041000000000002, 0x0042000000345678}},
        {"unused discrete port",
         [](TableBench& b) -> Port& { return b.addPort<DiscretPort>(T::DISCRET, 1); },
         {}},
        {"discrete output",
         [](TableBench& b) -> Port& {
             // In 0x0040, nbBuffer 2, cyclicDataMaskOut 3 and eventDataMaskIn 4 sit in separate
             // fields, while the 48-bit cycleLength fills 0x0041 whole.
             auto& p = b.addPort<DiscretPort>(T::DISCRET, 1);
             p.isUsedAsOutput = true;
             p.discretDirectionActivated = true; // only written for a port that receives
             p.nbBuffer = 2;
             p.cyclicDataMaskOut = 3;
             p.eventDataMaskIn = 4;
             p.cycleLength = 0x123456789ABC;
             p.producerId = 7;
             return p;
         },
         {0x0040000203000004, 0x0041123456789ABC, 0x0042000000000007}},
        {"TSN gate list",
         [](TableBench& b) -> Port& {
             auto& p = b.addPort<TsnPort>(T::TSN, 1);
             p.adminBaseTimeNs = 5;
             p.adminBaseTimeSec = 6;
             p.adminCycleTimeSec = 7;
             p.adminCycleTimeNs = 8;
             // Slot n writes kind 0x0100 + n; gate i sets bit i of the mask, so gates 0 and 7 give
             // 0x81, above the duration 1000 = 0x3E8.
             for (uint16_t slot : std::initializer_list<uint16_t>{1, 2}) {
                 auto control = std::make_unique<TsnAdminControl>();
                 control->slot = slot;
                 control->slotDuration = 1000;
                 control->gateOpen[0] = true;
                 control->gateOpen[7] = slot == 1;
                 p.adminControlList.push_back(std::move(control));
             }
             return p;
         },
         {0x0040000000000001, 0x0041000000000005, 0x0042000000000006, 0x0043000700000008, 0x01010081000003E8,
          0x01020001000003E8}},
    };
    for (const auto& c : cases) {
        TableBench bench;
        Port& port = c.makePort(bench);
        bench.generate();
        EXPECT_EQ(TableBench::ofKinds(bench.comset(port.phyNum), 0x0040, 0x0120), c.expected) << c.name;
    }
}

TEST(PortWords, FiberChannelParametersInOrder) {
    TableBench bench;
    auto& port = bench.addPort<FiberChannelPort>(T::FIBER_CHANNEL, 1);
    port.maxFrameLength = 1;
    port.fifoReceiveFullTreshold = 2;
    port.fifoTransmitEmptyTreshold = 3;
    port.fifoTransmitFullTreshold = 4;
    port.fifoReceiveAlmostEmptyTreshold = 5;
    port.fifoReceiveAlmostFullTreshold = 6;
    port.fifoTransmitAlmostEmptyTreshold = 7;
    port.fifoTransmitAlmostFullTreshold = 8;
    port.initializationTimerValue = 9;
    port.eventTimeoutValue = 10;
    bench.generate();
    // Each field lands in the next kind, 0x0041 to 0x004A, in the order the fields are set.
    EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x0040, 0x004A),
              (Words{0x004000000000029E, 0x0041000000000001, 0x0042000000000002, 0x0043000000000003,
                     0x0044000000000004, 0x0045000000000005, 0x0046000000000006, 0x0047000000000007,
                     0x0048000000000008, 0x0049000000000009, 0x004A00000000000A}));
}

TEST(PortWords, PciTimers) {
    TableBench bench("KorvanPCI", 0x500);
    Port& pci = bench.addPort(T::PCI, 5);
    pci.timer0Enabled = true;
    pci.timerPeriod[3] = 8;
    pci.timerPeriod[5] = 128;
    bench.generate();
    // Timer i has kind 0x0020 + 2i with its period from bit 32: timer 3 gives 0x0026 with 8, timer
    // 5 gives 0x002A with 0x80.
    EXPECT_EQ(TableBench::ofKinds(bench.comset(5), 0x0020, 0x002A),
              (Words{0x0020000100000015, 0x0026000800000018, 0x002A00800000001A}));
}

TEST(PortWords, WordsLeftOutByPortKind) {
    TableBench bench;
    Port& arm = bench.addPort(T::ARM, 1);
    Port& fast = bench.addPort(T::KORVAN, 2, PortSpeed::SPEED_10G);
    // Both ports get a route, so they are in use and their words are generated.
    bench.record(fast, bench.addRoute(0x1001));
    bench.record(arm, bench.addRoute(0x1002));
    bench.generate();
    // No context and no interframe word on the internal port.
    EXPECT_TRUE(TableBench::ofKinds(bench.comset(1), 0x0006, 0x0006).empty());
    EXPECT_TRUE(TableBench::ofKinds(bench.comset(1), 0x001A, 0x001A).empty());
    // A 10G port has no interframe word and no classification table.
    EXPECT_EQ(TableBench::ofKinds(bench.comset(2), 0x0006, 0x0006).size(), 1u);
    EXPECT_TRUE(TableBench::ofKinds(bench.comset(2), 0x001A, 0x0D07).empty());
}

TEST(PortWords, StatusMasksOnlyWithStatusReports) {
    for (bool enabled : {false, true}) {
        TableBench bench;
        bench.card->statusReportEnabled = enabled;
        bench.card->lsbMask = 0x1;
        bench.card->msbMask = 0x2;
        bench.addPort(T::KORVAN, 1);
        ConfTable& table = bench.generate();
        // The LSB mask goes to kind 0x0004 and the MSB mask to 0x0005, and only when status
        // reports are enabled.
        const Words expected = enabled ? Words{0x0004000000000001, 0x0005000000000002} : Words{};
        EXPECT_EQ(TableBench::ofKinds(table.baseStation, 0x0004, 0x0005), expected);
        EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x0004, 0x0005).size(), expected.size());
        // The low bit of the first base-station word follows the status-report flag.
        EXPECT_EQ(table.baseStation.front(), 0x0001000000000000u + enabled);
    }
}

TEST(BaseStationWords, BandwidthLimitsOnlyOnSwitchingCards) {
    for (const char* type : {"KorvanBS", "KorvanPCI"}) {
        TableBench bench(type, 0x501);
        // bwLimit2 is given a value without its has-flag, so only limits 1 and 3 appear, at kinds
        // 0x0008 and 0x000A.
        bench.card->hasBwLimit1 = bench.card->hasBwLimit3 = true;
        bench.card->bwLimit1 = 0x10;
        bench.card->bwLimit2 = 0x20;
        bench.card->bwLimit3 = 0x30;
        Port& port = bench.addPort(T::KORVAN, 1);
        bench.record(port, bench.addRoute<EthRoute>(0x1001, RouteType::ETH)).route->korvanId = 0x1001;
        dynamic_cast<EthRoute&>(*bench.routes[0]).isDeterminist = true;
        const Words expected =
            std::string(type) == "KorvanBS" ? Words{0x0008000000000010, 0x000A000000000030} : Words{};
        EXPECT_EQ(TableBench::ofKinds(bench.generate().baseStation, 0x0008, 0x000A), expected) << type;
    }
}

TEST(BaseStationWords, GrandMasterAndSkew) {
    TableBench bench("KorvanBS", 0x501);
    // Grand master sets bit 8 of word 0x0001, and maxSkew goes to word 0x0002.
    bench.card->isPtpGrandMaster = true;
    bench.card->maxSkew = 0x33;
    auto& route = bench.addRoute<AfdxRoute>(0x1001, RouteType::A664P7);
    bench.card->endSystemRoutes.push_back(&route);
    EXPECT_EQ(TableBench::ofKinds(bench.generate().baseStation, 0x0001, 0x0002),
              (Words{0x0001000000000100, 0x0002000000000033}));

    // With a TSN port the TSN grand-master flag decides.
    TableBench tsn("KorvanBS", 0x501);
    tsn.card->isPtpGrandMaster = true;
    tsn.addPort<TsnPort>(T::TSN, 1);
    // Once the card has a TSN port, the card-level grand-master flag no longer sets the bit.
    EXPECT_EQ(tsn.generate().baseStation.front(), 0x0001000000000000u);
}

TEST(CardTable, ExternCardHasNoWords) {
    TableBench bench("Extern", 0);
    bench.record(bench.addPort(T::KORVAN, 1), bench.addRoute(0x1001));
    // An Extern card yields an empty table string yet counts as generated, with no comsets.
    EXPECT_EQ(bench.card->getKtbString(1, TRANSMIT_ALL), "");
    EXPECT_TRUE(bench.card->tableGenerated);
    EXPECT_TRUE(bench.card->confTable.comsets.empty());
}

TEST(BagLines, EndSystemRoutesSentByThePort) {
    TableBench bench("KorvanBS", 0x501);
    bench.card->isEndSystem = true;
    auto& out = bench.addPort<AfdxPort>(T::A664P7, 1);
    Port& in = bench.addPort(T::KORVAN, 2);
    auto& route = bench.addRoute<AfdxRoute>(0x1001, RouteType::A664P7);
    route.bag = 2;
    bench.card->endSystemRoutes.push_back(&route);
    bench.record(in, route, {&out});
    // bagLines is indexed by the sending port's phyNum; port 1 gets the four words for the route
    // with bag 2.
    EXPECT_EQ(bench.generate().bagLines[1],
              (Words{0x0022000000000030, 0x0023109000020000, 0x0022000040000000, 0x0023000000000000}));
}

TEST(StatusReportTemplates, OneTemplateForTheCardAndOnePerPort) {
    TableBench bench("KorvanLS", 0x503);
    bench.card->statusReportEnabled = true;
    for (uint16_t phyNum : std::initializer_list<uint16_t>{1, 2, 3})
        bench.addPort(T::KORVAN, phyNum);
    Route& report = bench.addRoute(0x401);
    // The report route lists only the first and third ports.
    bench.card->routeCards.push_back({&report, {bench.card->ports[0].get(), bench.card->ports[2].get()}});
    const Words templates = TableBench::ofKinds(bench.generate(0x12).baseStation, 0x0100, 0x01FF);
    // Four templates of 40 words each: one for the card and one for each of the three ports,
    // including port 2, which the route does not list.
    ASSERT_EQ(templates.size(), 160u);
    for (size_t i = 0; i < templates.size(); ++i)
        EXPECT_EQ(templates[i] >> 48, 0x100 + i);
    const uint64_t port3 = 120; // the template of port 3
    EXPECT_EQ(templates[0], 0x010000000000000Au);
    EXPECT_EQ(templates[port3 + 0], 0x017800000000000Au);
    EXPECT_EQ(templates[port3 + 1], 0x0179000000250000u);
    EXPECT_EQ(templates[port3 + 12], 0x0184000000120100u);
    EXPECT_EQ(templates[port3 + 13], 0x0185000003000000u);
    // Word 15 of the port template carries the report route's identifier 0x401.
    EXPECT_EQ(templates[port3 + 15], 0x0187000000000401u);
    EXPECT_EQ(templates[port3 + 16], 0x0188000000120100u);
}

TEST(StatusReportTemplates, ValuesOfOneTemplate) {
    TableBench bench("KorvanLS", 0x503);
    // The second argument is the template index, placing it at kind 0x0100 + 40 x 0x20; the first
    // argument shows up as 0x120100 in words 12 and 16, the third as word 0.
    bench.card->addBSStatusReportTemplates(0x12, 0x20, 0x5);
    Words values;
    for (uint64_t word : bench.card->confTable.baseStation)
        values.push_back(word & 0xFFFFFFFFFFFF);
    Words expected(40, 0);
    expected[0] = 0x5;
    expected[1] = 0x240000;
    expected[4] = 0x507;
    expected[5] = 0x10000000;
    expected[8] = 0x3000001;
    expected[9] = 0x4C8E;
    expected[10] = 0xCC000001;
    expected[11] = 0x8000000;
    expected[12] = expected[16] = 0x120100;
    expected[13] = expected[17] = 0x20000000;
    expected[14] = 0x7100000;
    expected[15] = 0x400;
    EXPECT_EQ(values, expected);
    EXPECT_EQ(bench.card->confTable.baseStation.front() >> 48, 0x100u + 40 * 0x20);
}

TEST(StatusReportTemplates, NoneWithoutTheReportRoute) {
    TableBench bench("KorvanLS", 0x503);
    bench.card->statusReportEnabled = true;
    bench.addPort(T::KORVAN, 0);
    ConfTable& table = bench.generate();
    // Without the report route, enabling status reports yields no templates.
    EXPECT_TRUE(TableBench::ofKinds(table.baseStation, 0x0100, 0x01FF).empty());

    TableBench withPortZero("KorvanLS", 0x503);
    withPortZero.card->statusReportEnabled = true;
    withPortZero.addPort(T::KORVAN, 0);
    Route& report = withPortZero.addRoute(0x401);
    // The route lists no port, yet port 0 still receives a template.
    withPortZero.card->routeCards.push_back({&report, {}});
    const Words templates = TableBench::ofKinds(withPortZero.generate().baseStation, 0x0100, 0x01FF);
    // Port 0 repeats the card-level indexes.
    ASSERT_EQ(templates.size(), 80u);
    EXPECT_EQ(templates[0] >> 48, templates[40] >> 48);
}

} // namespace
} // namespace mwr
