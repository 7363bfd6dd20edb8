// Route-table words of one port against values worked out by hand.
#include "TableBench.h"

#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace mwr {
namespace {

using Words = std::vector<uint64_t>;

// Padding words of kinds firstKind..lastKind, each carrying value.
Words padding(uint32_t firstKind, uint32_t lastKind, uint64_t value) {
    // With firstKind above lastKind the loop never runs and the result is empty, as in
    // padding(0x0F08, 0x0F07, …) for a full list of eight.
    Words words;
    // The kind fills the top 16 bits and value is added below, so value must fit in 48 bits; kind
    // 0x0F03 with 0xFFFFFFFFFFFF gives 0x0F03FFFFFFFFFFFF.
    for (uint32_t kind = firstKind; kind <= lastKind; ++kind)
        words.push_back((uint64_t(kind) << 48) + value);
    return words;
}

// a is taken by value, so the caller's vector is left unchanged and b is appended to the copy.
Words concat(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The identifier of the n-th route a test adds, counted from the pool's first one.
uint16_t poolId(unsigned n) { return static_cast<uint16_t>(0x1001 + n); }

// The route is owned by bench.routes and recorded with no output ports. Fields set on the returned
// reference after recording still reach generation, as the macSrc and isArpReturnRoute cases show.
EthRoute& addEthRoute(TableBench& bench, Port& port, uint16_t id, uint32_t ipSrc, uint32_t ipDst) {
    auto& route = bench.addRoute<EthRoute>(id, RouteType::ETH);
    route.ipSrc = ipSrc;
    route.ipDst = ipDst;
    bench.record(port, route);
    return route;
}

// With 3 addresses the entries take kinds 0x0F00 to 0x0F02 and padding fills 0x0F03 to 0x0F07,
// giving 8 words. Eight or 255 addresses need no padding.
TEST(WhiteLists, IpListPaddedToEightAndLimitedTo255) {
    struct Case {
        unsigned addresses;
        size_t words;
        unsigned paddingWords;
    };
    for (const Case& c : std::vector<Case>{{3, 8, 5}, {8, 8, 0}, {255, 255, 0}}) {
        TableBench bench;
        Port& port = bench.addPort<EthernetPort>(e_port_type::ETH, 1);
        for (unsigned n = 0; n < c.addresses; ++n)
            addEthRoute(bench, port, poolId(n), 0x0A000100 + n, 0x0B000000 + n);
        const Words& list = bench.generate().ipWhiteLists[1];
        ASSERT_EQ(list.size(), c.words) << c.addresses;
        // The first entry carries the first route's ipSrc, 0x0A000100, not its ipDst.
        EXPECT_EQ(list.front(), 0x0F0000000A000100u);
        // The entry at index i has kind 0x0F00 + i. For 3 addresses the last one is
        // 0x0F0200000A000102.
        EXPECT_EQ(list[c.addresses - 1],
                  (uint64_t(0x0F00 + c.addresses - 1) << 48) + 0x0A000100 + c.addresses - 1);
        // The list's tail is compared with the expected padding. When paddingWords is 0, both
        // sides are empty vectors.
        EXPECT_EQ(Words(list.end() - static_cast<std::ptrdiff_t>(c.paddingWords), list.end()),
                  padding(0x0F00 + c.addresses, 0x0F00 + c.addresses + c.paddingWords - 1, 0xFFFFFFFFFFFF));
    }
}

// 256 routes with distinct source addresses are one over the 255 limit.
TEST(WhiteLists, MoreThan255MembersFail) {
    TableBench bench;
    Port& port = bench.addPort<EthernetPort>(e_port_type::ETH, 1);
    for (unsigned n = 0; n < 256; ++n)
        addEthRoute(bench, port, poolId(n), 0x0A000100 + n, 0x0B000000 + n);
    EXPECT_EQ(thrownText([&] { bench.generate(); }),
              generationError("ERROR - There is more than 0xff ip or mac white list members"));
}

// Only the low 48 bits of a MAC are written: 0xFFFF020000000002 appears as 0x0E01020000000002, and
// the route added second takes kind 0x0E00.
TEST(WhiteLists, MacListOfSourceAddresses) {
    TableBench bench;
    Port& port = bench.addPort<EthernetPort>(e_port_type::ETH, 1);
    addEthRoute(bench, port, 0x1001, 1, 10).macSrc = 0xFFFF020000000002;
    addEthRoute(bench, port, 0x1002, 1, 11).macSrc = 0x020000000001;
    EXPECT_EQ(bench.generate().macWhiteLists[1],
              concat({0x0E00020000000001, 0x0E01020000000002}, padding(0x0E02, 0x0E07, 0xFFFFFFFFFFFF)));
    // Both routes share ipSrc 1, so the IP list holds a single entry padded to eight.
    EXPECT_EQ(bench.card->confTable.ipWhiteLists[1],
              concat({0x0F00000000000001}, padding(0x0F01, 0x0F07, 0xFFFFFFFFFFFF)));
}

// The input table holds four blocks of four words, one per AFDX port slot, and then a closing
// word, 17 words in all.
TEST(PciAfdxTables, OneInputPortPaddedToFour) {
    TableBench bench("KorvanPCI", 0x500);
    Port& pci = bench.addPort(e_port_type::PCI, 5);
    auto& route = bench.addRoute<AfdxRoute>(0x1001, RouteType::A664P7);
    route.usePortA664P7 = true;
    route.vlNum = 7;
    route.udpDst = 0x10;
    route.ipDst = 0x0A000001;
    route.udpSrc = 0x20;
    route.ipSrc = 0x0A000002;
    bench.record(pci, route);
    // Words of the route: 0x8000 carries identifier 0x1001, 0x8200 ends in vlNum 7, 0x8400 holds
    // udpDst 0x10 followed by ipDst, and 0x8600 holds udpSrc 0x20 followed by ipSrc.
    Words expected = {0x8000000000001001, 0x8200030000000007, 0x840000100A000001, 0x860000200A000002};
    // Adding k << 48 moves each kind to slot k. For k = 2 the first word is 0x800200000000FFFF,
    // and the other words of the block are all ones below the kind.
    for (uint64_t k = 1; k <= 3; ++k)
        expected = concat(expected, {0x800000000000FFFF + (k << 48), 0x8200FFFFFFFFFFFF + (k << 48),
                                     0x8400FFFFFFFFFFFF + (k << 48), 0x8600FFFFFFFFFFFF + (k << 48)});
    // A single closing word of kind 0x8800 ends the table.
    expected.push_back(0x8800000300000000);
    EXPECT_EQ(bench.generate().pciAfdxInTables[5], expected);
    // The route has no output ports recorded, so the output table stays empty.
    EXPECT_TRUE(bench.card->confTable.pciAfdxOutTables[5].empty());
}

TEST(PciAfdxTables, OutputPortWords) {
    TableBench bench("KorvanPCI", 0x500);
    Port& pci = bench.addPort(e_port_type::PCI, 5);
    Port& afdxPort = bench.addPort<AfdxPort>(e_port_type::A664P7, 1);
    auto& route = bench.addRoute<AfdxRoute>(0x1001, RouteType::A664P7);
    route.usePortA664P7 = true;
    route.vlNum = 9;
    route.macSrc = 0x020000010203;
    route.lmax = 100;
    route.lmin = 64;
    bench.record(pci, route, {&afdxPort});
    const Words& out = bench.generate().pciAfdxOutTables[5];
    // The table holds one six-word block for the route, three six-word padding blocks and one
    // closing word: 6 + 18 + 1 = 25 words.
    ASSERT_EQ(out.size(), 6u + 3 * 6 + 1);
    // Word 0x7000 carries identifier 0x1001, 0x7200 ends in vlNum 9, and 0x7400 holds macSrc
    // 0x020000010203 whole.
    EXPECT_EQ(Words(out.begin(), out.begin() + 6),
              (Words{0x7000000000001001, 0x7200030000000009, 0x7400020000010203, 0x7600000000000000,
                     0x7800000000000000, 0x7A00000000032040}));
    // The first padding block starts at index 6, with kind 0x7001 and identifier 0xFFFF.
    EXPECT_EQ(out[6], 0x700100000000FFFFu);
    EXPECT_EQ(out[7], 0x720100FFFFFFFFFFu);
    EXPECT_EQ(out.back(), 0x7C00000300000000u);
}

// Two routes under one dictionary key on one port.
struct CollisionCase {
    const char* name;
    std::function<void(TableBench&, Port&)> addRoutes;
    // Copied into port.isBackbone before any route is added.
    bool backbone;
    size_t keptEntries; // mapping words written
    // When true, generation must throw the dicotomic-id message and keptEntries is not checked.
    bool fails;
};

// Kept entries are counted as words of kinds 0x4000 to 0x4FFF in comset 1.
TEST(RouteList, DictionaryKeyCollisions) {
    const std::vector<CollisionCase> cases = {
        {"equivalent Ethernet routes keep the first",
         [](TableBench& b, Port& p) {
             // Both routes have the same source 1 and destination 20, so only the first is kept
             // and no error is raised.
             addEthRoute(b, p, 0x1001, 1, 20);
             addEthRoute(b, p, 0x1002, 1, 20);
         },
         false, 1, false},
        {"ARP return route is dropped",
         [](TableBench& b, Port& p) {
             addEthRoute(b, p, 0x1001, 1, 20);
             // The source differs from the first route's, but being an ARP return route it is
             // dropped instead of failing.
             addEthRoute(b, p, 0x1002, 2, 20).isArpReturnRoute = true;
         },
         false, 1, false},
        {"different Ethernet flows fail",
         [](TableBench& b, Port& p) {
             addEthRoute(b, p, 0x1001, 1, 20);
             // The same destination with a different source collides and throws.
             addEthRoute(b, p, 0x1002, 2, 20);
         },
         false, 0, true},
        {"two virtual links of one number fail",
         [](TableBench& b, Port& p) {
             // Both AFDX routes keep their default fields, so their keys are equal.
             for (uint16_t id : {uint16_t{0x1001}, uint16_t{0x1002}})
                 b.record(p, b.addRoute<AfdxRoute>(id, RouteType::A664P7));
         },
         false, 0, true},
        {"backbone ports key by identifier",
         [](TableBench& b, Port& p) {
             // The routes are the same as in the previous case, but backbone keys are the
             // identifiers 0x1001 and 0x1002, so both entries stay.
             for (uint16_t id : {uint16_t{0x1001}, uint16_t{0x1002}})
                 b.record(p, b.addRoute<AfdxRoute>(id, RouteType::A664P7));
         },
         true, 2, false},
    };
    for (const auto& c : cases) {
        // Each case gets a new bench, so no routes carry over from one case to the next.
        TableBench bench;
        Port& port = bench.addPort<EthernetPort>(e_port_type::ETH, 1);
        port.isBackbone = c.backbone;
        c.addRoutes(bench, port);
        if (c.fails) {
            EXPECT_EQ(thrownText([&] { bench.generate(); }),
                      "Error: Current route can't be add because its dicotomic id is the same than another "
                      "route on the same port")
                << c.name;
            // After a failure there is no table to count.
            continue;
        }
        bench.generate();
        EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x4000, 0x4FFF).size(), c.keptEntries) << c.name;
    }
}

TEST(RouteEntries, DiscretPortRewritesIndexZero) {
    TableBench bench;
    Port& port = bench.addPort<DiscretPort>(e_port_type::DISCRET, 2);
    Port& out = bench.addPort(e_port_type::KORVAN, 1);
    // Both discret routes output to the KORVAN port 2.
    for (uint16_t id : {uint16_t{0x1001}, uint16_t{0x1002}})
        bench.record(port, bench.addRoute<DiscretRoute>(id, RouteType::DISCRET), {&out}).route->korvanId = id;
    // bench.routes follows addRoute order, so index 1 is route 0x1002.
    dynamic_cast<DiscretRoute&>(*bench.routes[1]).discretId = 1;
    bench.generate();
    // The two entries differ in their first word, 0x30 against 0x31; the route whose discretId is
    // 1 takes 0x31.
    EXPECT_EQ(TableBench::ofKinds(bench.comset(2), 0x4000, 0x6FFF),
              (Words{0x4000003000001001, 0x5000081000000000, 0x6000000000000002, 0x4000003100001002,
                     0x5000081000000000, 0x6000000000000002}));
    // The discret port writes no dictionary words.
    EXPECT_TRUE(bench.card->confTable.dichoTables[2].empty());
}

TEST(RouteEntries, Arinc825CyclicModeTakesOneRoute) {
    TableBench bench;
    auto& port = bench.addPort<Arinc825Port>(e_port_type::ARINC825, 2);
    port.cyclicMode = true;
    // One route is accepted in cyclic mode; the second bench shows that two are refused.
    bench.record(port, bench.addRoute<Arinc825Route>(0x1001, RouteType::ARINC825));
    EXPECT_NO_THROW(bench.generate());

    TableBench twice;
    auto& cyclic = twice.addPort<Arinc825Port>(e_port_type::ARINC825, 2);
    cyclic.cyclicMode = true;
    twice.record(cyclic, twice.addRoute<Arinc825Route>(0x1001, RouteType::ARINC825));
    auto& second = twice.addRoute<Arinc825Route>(0x1002, RouteType::ARINC825);
    // The second route gets its own arinc825Id, so only the number of routes on the port differs
    // from the first bench.
    second.arinc825Id = 1;
    twice.record(cyclic, second);
    EXPECT_EQ(thrownText([&] { twice.generate(); }),
              generationError("Too much routes for an ARINC825 port in cyclic mode"));
}

TEST(RouteEntries, Arinc825DictionaryPaddedToEight) {
    TableBench bench;
    auto& port = bench.addPort<Arinc825Port>(e_port_type::ARINC825, 2);
    auto& route = bench.addRoute<Arinc825Route>(0x1001, RouteType::ARINC825);
    route.arinc825Id = 0x123;
    bench.record(port, route);
    // The kind 0x2000 word carries arinc825Id 0x123, and padding fills kinds 0x2001 to 0x2007.
    EXPECT_EQ(bench.generate().dichoTables[2],
              concat({0x2000000000000123}, padding(0x2001, 0x2007, 0xFFFFFFFFFFFF)));
}

TEST(RouteEntries, Arinc429LabelTableAndSecondRoute) {
    TableBench bench;
    auto& port = bench.addPort<Arinc429Port>(e_port_type::ARINC429, 3);
    auto& route = bench.addRoute<Arinc429Route>(0x1001, RouteType::ARINC429);
    route.labels = {0x10, 0x20};
    bench.record(port, route);
    ConfTable& table = bench.generate();
    // The label words are route words of the port, not a MAC white list.
    EXPECT_EQ(TableBench::ofKinds(bench.comset(3), 0x0E00, 0x0EFF),
              (Words{0x0E00000000000010, 0x0E01000000000020}));
    EXPECT_TRUE(table.macWhiteLists[3].empty());
    // The labels 0x10 and 0x20 become kinds 0x0E00 and 0x0E01 in comset 3, and the port is flagged
    // in labelComsets.
    EXPECT_TRUE(table.labelComsets[3]);
    EXPECT_EQ(TableBench::ofKinds(bench.comset(3), 0x4000, 0x6FFF),
              (Words{0x4000003000001001, 0x5000081000000000, 0x6000000000000000}));

    TableBench twice;
    auto& busy = twice.addPort<Arinc429Port>(e_port_type::ARINC429, 3);
    twice.record(busy, twice.addRoute<Arinc429Route>(0x1001, RouteType::ARINC429));
    // A second route on the same ARINC429 port exceeds its limit of one.
    twice.record(busy, twice.addRoute<Arinc429Route>(0x1002, RouteType::ARINC429));
    EXPECT_EQ(thrownText([&] { twice.generate(); }), generationError("Too much routes for an ARINC429 port"));
}

TEST(RouteEntries, StatusReportRoutesWrittenOncePerPort) {
    // A backbone port keys routes by identifier, so the same identifier may arrive twice.
    TableBench bench;
    Port& port = bench.addPort(e_port_type::KORVAN, 1);
    port.isBackbone = true;
    Port& out = bench.addPort(e_port_type::KORVAN, 2);
    // Identifier 0x400 is recorded twice on the backbone port.
    for (int i = 0; i < 2; ++i) {
        Route& report = bench.addRoute(0x400);
        report.isStatusReportRoute = true;
        bench.record(port, report, {&out});
    }
    Route& report = bench.addRoute(0x401);
    report.isStatusReportRoute = true;
    bench.record(port, report, {&out});
    bench.generate();
    // Route 0x400 appears only once. Each status-report entry is a 0x40xx word and a 0x60xx word
    // with no 0x5xxx word, at index 0x24 for 0x400 and 0x25 for 0x401.
    EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x4000, 0x6FFF),
              (Words{0x4024002400000400, 0x6024000000000004, 0x4025002500000401, 0x6025000000000004}));
}

TEST(RouteEntries, TypeFrameLengthAndDictionaryOfAnAfdxEndSystem) {
    TableBench bench("KorvanBS", 0x501);
    auto& in = bench.addPort<AfdxPort>(e_port_type::A664P7, 1);
    Port& out = bench.addPort(e_port_type::KORVAN, 2);
    auto& route = bench.addRoute<AfdxRoute>(0x1001, RouteType::A664P7);
    route.vlNum = 0x55;
    route.priority = 1;
    route.bag = 4;
    route.jitter = 0x20;
    route.lmax = 0x805; // only 11 bits are written
    route.lmin = 64;
    bench.card->isEndSystem = true;
    // Listing the route in targetRoutes is what makes it queued in the 0x5030 word.
    bench.card->endSystemRoutes.push_back(&route);
    bench.card->targetRoutes.push_back(&route);
    bench.record(in, route, {&out});
    bench.generate();
    // Kind 0x10, queued (target of a queue2queue route), priority 1, BAG 4, jitter, no
    // sequence-number check (bit 39).
    EXPECT_EQ(
        TableBench::ofKinds(bench.comset(1), 0x3000, 0x6FFF),
        (Words{0x4030003000001001, 0x5030109000040020 + 0x10000000, 0x6030000000000004, 0x3030000000050040}));
    // The dictionary word of kind 0x2030 ends in vlNum 0x55.
    EXPECT_EQ(bench.card->confTable.dichoTables[1], (Words{0x2030000300000055}));
}

TEST(RouteEntries, ConfigurationRouteOutputsAreRecordedPerComset) {
    TableBench bench("KorvanBS", 0x501);
    Port& in = bench.addPort(e_port_type::KORVAN, 1);
    Port& out = bench.addPort(e_port_type::KORVAN, 2);
    Port& nios = bench.addPort(e_port_type::NIOS, 5);
    bench.record(in, bench.addConfigRoute(0x503), {&out, &nios});
    ConfTable& table = bench.generate();
    // The configuration route's identifier is listed for the KORVAN output port 2 but not for the
    // NIOS port 5.
    EXPECT_EQ(table.configRouteIds[2], (std::vector<uint16_t>{0x503}));
    EXPECT_TRUE(table.configRouteIds[5].empty());
    EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x4000, 0x6FFF),
              (Words{0x4030003000000503, 0x5030010000000000, 0x6030000000000024}));
}

} // namespace
} // namespace mwr

namespace mwr {
namespace {

TEST(RouteEntries, ClockSynchronisationRoutesUseFixedIndexes) {
    struct Case {
        bool toMasters;
        bool backbone;
        Words expected;
    };
    // A route to masters uses index 0x23 and a route to PTP cards uses 0x24, each without a 0x5xxx
    // word. On a backbone port they use the usual 0x30 entry with its 0x5030 word.
    const std::vector<Case> cases = {
        {true, false, {0x4023003000001001, 0x6023000000000004}},
        {false, false, {0x4024003000001001, 0x6024000000000004}},
        // A backbone port carries them as ordinary entries.
        {true, true, {0x4030003000001001, 0x5030081000000000, 0x6030000000000004}},
    };
    for (const auto& c : cases) {
        TableBench bench;
        Port& in = bench.addPort(e_port_type::KORVAN, 1);
        in.isBackbone = c.backbone;
        Port& out = bench.addPort(e_port_type::KORVAN, 2);
        auto& route = bench.addRoute<TsnRoute>(0x1001, RouteType::TSN);
        route.isTsnMasterToMastersRoute = c.toMasters;
        route.isTsnMasterToPtpCardsRoute = !c.toMasters;
        bench.record(in, route, {&out});
        bench.generate();
        EXPECT_EQ(TableBench::ofKinds(bench.comset(1), 0x4000, 0x6FFF), c.expected)
            << c.toMasters << c.backbone;
    }
}

} // namespace
} // namespace mwr

namespace mwr {
namespace {

struct LimitCase {
    const char* name;
    // Fills a new bench with ports and routes so that generation fails.
    std::function<void(TableBench&)> build;
    std::string message;
};

TEST(RouteTables, Limits) {
    const std::vector<LimitCase> cases = {
        {"4001 routes on a port",
         [](TableBench& b) {
             Port& port = b.addPort(e_port_type::KORVAN, 1);
             // 4001 routes is one over the 4000 allowed on a port that is not ARINC825.
             for (unsigned n = 0; n < 4001; ++n)
                 b.record(port, b.addRoute(poolId(n)));
         },
         generationError("Too much routes for the port")},
        {"65 routes on an ARINC825 port",
         [](TableBench& b) {
             Port& port = b.addPort<Arinc825Port>(e_port_type::ARINC825, 1);
             for (unsigned n = 0; n < 65; ++n)
                 b.record(port, b.addRoute<Arinc825Route>(poolId(n), RouteType::ARINC825));
             // Ids 0 to 64 keep the 65 routes distinct, so the count is the only fault.
             for (unsigned n = 0; n < 65; ++n)
                 dynamic_cast<Arinc825Route&>(*b.routes[n]).arinc825Id = n;
         },
         generationError("Too much routes for an ARINC825 port")},
        {"513 AFDX ports on the PCI port",
         [](TableBench& b) {
             Port& pci = b.addPort(e_port_type::PCI, 5);
             for (unsigned n = 0; n < 513; ++n)
                 b.record(pci, b.addRoute<AfdxRoute>(poolId(n), RouteType::A664P7));
             // Each of the 513 routes uses an AFDX port, one over 512.
             for (auto& route : b.routes)
                 dynamic_cast<AfdxRoute&>(*route).usePortA664P7 = true;
         },
         "error, to much AFDX Port for the PCI PORT"},
        {"unknown storage method on an end system",
         [](TableBench& b) {
             b.card->isEndSystem = true;
             // storageMethod 4 on an end-system card is refused. This message is compared as it
             // stands, without generationError.
             b.record(b.addPort(e_port_type::KORVAN, 1), b.addRoute(0x1001)).route->storageMethod = 4;
         },
         "There was an issue during the reading/parsing of the file :\nDon't know what storage method fill "
         "with the value given - Error - Bad case found"},
    };
    for (const auto& c : cases) {
        TableBench bench;
        c.build(bench);
        EXPECT_EQ(thrownText([&] { bench.generate(); }), c.message) << c.name;
        // A failed generation leaves tableGenerated false.
        EXPECT_FALSE(bench.card->tableGenerated) << c.name;
    }
    // 64 routes fit on an ARINC825 port, 4000 on any other.
    TableBench full;
    Port& port = full.addPort<Arinc825Port>(e_port_type::ARINC825, 1);
    for (unsigned n = 0; n < 64; ++n)
        dynamic_cast<Arinc825Route&>(
            *full.record(port, full.addRoute<Arinc825Route>(poolId(n), RouteType::ARINC825)).route)
            .arinc825Id = n;
    // An empty text means nothing was thrown: exactly 64 distinct routes fit.
    EXPECT_EQ(thrownText([&] { full.generate(); }), "");
}

TEST(RouteTables, TargetedPortsOfAForeignRecord) {
    TableBench bench;
    Port& a = bench.addPort(e_port_type::KORVAN, 1);
    Port& b = bench.addPort(e_port_type::KORVAN, 2);
    // The record belongs to port a, with b as its output.
    const Port::RoutePorts& record = bench.record(a, bench.addRoute(0x1001), {&b});
    // Port b does not own the record, so asking it for the targeted ports throws.
    EXPECT_EQ(thrownText([&] { b.getTargetedPorts(record, *bench.card); }),
              generationError("getConsummerEntity :  no route for the associated port"));
    EXPECT_EQ(a.getTargetedPorts(record, *bench.card), (std::vector<Port*>{&b}));
}

} // namespace
} // namespace mwr
