/*
 * Checks the memory report: print_memory writes entries for the KorvanPCI and KorvanLS cards of a
 * System to a file, none for the Extern card, and memoryReportOfCard gives one card's entry. Each
 * entry counts the card's traffic routes and the room their buffers take, in pages and in KB.
 * Routes are forwarded through CardBench ports, and the file is written into a TempFolder and read
 * back.
 */
#include "support/ThrownText.h"
#include "support/CardBench.h"
#include "support/TempFolder.h"

#include "model/FileHelpers.h"
#include "tables/MemoryReport.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace mwr {
namespace {

using mwr_test::CardBench;

TEST(MemoryReportTest, BenchCardsWithTheirRouteBuffers) {
    CardBench bench;
    Card& host = bench.addCard("HOST", "PCI_1", "KorvanPCI");
    Card& outside = bench.addCard("HOST", "EXT_2", "Extern", 2);
    Card& rack = bench.addCard("RACK", "LS_1", "KorvanLS");
    Port& hostPort = bench.addPort(host, "ETH_1", e_port_type::ETH, 1);
    Port& hostPci = bench.addPort(host, "PCI_2", e_port_type::PCI, 2);
    Port& outsidePort = bench.addPort(outside, "EXT_1", e_port_type::EXTERN, 1);
    bench.addPort(rack, "ETH_1", e_port_type::ETH, 1);

    // 1000 bytes are 31 whole units, 34 with the header: 9 blocks per buffer, 4 buffers.
    Route& queued = bench.addRoute(0x1001, 1000);
    queued.storageMethod = 1;
    queued.nbBuffers = 4;
    // A sampled route keeps one buffer whatever nbBuffers says: ceil((2 + 3) / 4) = 2.
    Route& sampled = bench.addRoute(0x1002, 64);
    sampled.storageMethod = 3;
    sampled.nbBuffers = 7;
    Route& config = bench.addRoute(0x501, 64);
    config.isConfigRoute = true;
    Route& status = bench.addRoute(0x401, 64);
    status.isStatusReportRoute = true;
    Route& response = bench.addRoute(0x1003, 64);
    response.isMmResponseRoute = true;
    // queued is forwarded through three ports, sampled through one, and the configuration, status
    // report and response routes once each; HOST still counts just two traffic routes.
    bench.forward(queued, hostPci, {&hostPort});
    bench.forward(queued, hostPort);
    bench.forward(sampled, hostPort);
    for (Route* own : {&config, &status, &response})
        bench.forward(*own, hostPort);
    bench.forward(queued, outsidePort);

    const mwr_test::TempFolder folder;
    const std::string path = folder.file("report.vlmi");
    print_memory(bench.system, path);
    // HOST's 664 pages are an empty card's 512 plus 144 for queued's 36 blocks and 8 for sampled's
    // 2, four pages a block; RACK has no routes and shows 512. 664 / 32 = 20.75 shows as 21 KB and
    // 512 / 32 as 16.
    EXPECT_EQ(readFullFile(path), "HOST.PCI_1\n"
                                  "\tNumber of trafic routes : \t\t2 (+ configuration routes)\n"
                                  "\tSize of the routes in page number : \t664\n"
                                  "\tSize of the routes in KB : \t \t21\n"
                                  "RACK.LS_1\n"
                                  "\tNumber of trafic routes : \t\t0 (+ configuration routes)\n"
                                  "\tSize of the routes in page number : \t512\n"
                                  "\tSize of the routes in KB : \t \t16\n");
}

TEST(MemoryReportTest, OneQueuedRouteTakesOneHundredSixtyFourBlocks) {
    CardBench bench;
    Card& card = bench.addCard("SW", "BS_1", "KorvanBS");
    Port& port = bench.addPort(card, "ETH_1", e_port_type::ETH, 1);
    Route& route = bench.addRoute(0x1001, 1000);
    route.storageMethod = 1;
    route.nbBuffers = 4;
    bench.forward(route, port);
    // 656 pages are 164 blocks: the 128 of an empty card plus 36 for four buffers of nine blocks;
    // 656 / 32 = 20.5 still shows as 21 KB.
    EXPECT_EQ(memoryReportOfCard("SW", card), "SW.BS_1\n"
                                              "\tNumber of trafic routes : \t\t1 (+ configuration routes)\n"
                                              "\tSize of the routes in page number : \t656\n"
                                              "\tSize of the routes in KB : \t \t21\n");
}

TEST(MemoryReportTest, AnUnwritablePathIsAnErrorNamingIt) {
    CardBench bench;
    const mwr_test::TempFolder folder;
    // The missing subfolder is never created, so the file cannot be opened and the message names
    // the full path.
    const std::string path = folder.file("missing/report.vlmi");
    EXPECT_EQ(mwr_test::thrownText([&] { print_memory(bench.system, path); }),
              "Error - cannot write the file " + path);
}

} // namespace
} // namespace mwr
