#include "Constraints.h"
#include "support/CardBench.h"
#include "support/TempFolder.h"

#include "model/FileHelpers.h"
#include "tables/PolicingCheck.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>
#include <string>
#include <vector>

namespace mwr {
namespace {

using mwr_test::CardBench;

// One switch card SW.BS_1 with the constants of constraintDocument: access times 10 + 20,
// RX line block 8, EncapsSize 2, Interframe 12, InternalClock 5.
struct CardCase {
    const char* name;
    const char* ramType;
    std::function<void(CardBench&, Card&)> build;
    std::string sections;
};

std::string policingOf(const CardCase& c, CardBench& bench) {
    Card& card = bench.addCard("SW", "BS_1", "KorvanBS");
    c.build(bench, card);
    tinyxml2::XMLDocument document;
    document.Parse(test::constraintDocument(c.ramType, c.ramType).c_str());
    const mwr_test::TempFolder folder;
    const std::string path = folder.file("r.pol");
    check_system(bench.system, document, path);
    return readFullFile(path);
}

void idleEthernetCard(CardBench& bench, Card& card) {
    bench.addPort(card, "ETH_1", e_port_type::ETH, 1);
    bench.addPort(card, "ETH_2", e_port_type::ETH, 2, PortSpeed::SPEED_10M);
    bench.addPort(card, "PCI_3", e_port_type::PCI, 3);
}

// The backbone BB_2 receives 0x1001 (200 bytes, for ETH_1), 0x1002 (100 bytes, consumed by
// the card) and a configuration route, which is not policed.
void backboneCard(CardBench& bench, Card& card) {
    Port& eth = bench.addPort(card, "ETH_1", e_port_type::ETH, 1);
    Port& bb = bench.addPort(card, "BB_2", e_port_type::KORVAN, 2, PortSpeed::SPEED_10G, true);
    bench.forward(bench.addRoute(0x1001, 200, 8, 2), bb, {&eth});
    bench.forward(bench.addRoute(0x1002, 100, 8, 2), bb);
    Route& config = bench.addRoute(0x501, 0);
    config.isConfigRoute = true;
    bench.forward(config, bb, {&eth});
}

// The sections of backboneCard: only the read times depend on the memory technology.
std::string backboneSections(const std::string& ram, const std::string& txChargeRatio) {
    return "*********** RX ***********\n"
           "======= Port ETH_1 =========\n"
           "Cumulated Ratio = 0.584795\n"
           "correctedRatio = 0\n"
           "======= Port BB_2 =========\n"
           "Cumulated Ratio = 0.584795\n"
           "correctedRatio = 0.341986\n" +
           ram +
           "BsWrObjFIFO = 0.224172\n"
           "**************************\n"
           "*********** TX ***********\n"
           "maxTxTime = 832\n" +
           ram + "TX Charge Ratio = " + txChargeRatio +
           "\n"
           "**************************\n";
}

TEST(TrafficTimingTest, CardSectionsWorkedByHand) {
    const std::vector<CardCase> cases{
        // No route and no backbone: the backbone write 3 x 6.4 x 4 + 26 = 102.8 is the
        // longest write; with no counted transmit port there is no slot to charge.
        {"idle", "DDR3", idleEthernetCard,
         "*********** RX ***********\n"
         "======= Port ETH_1 =========\n"
         "Cumulated Ratio = 0\n"
         "correctedRatio = 0\n"
         "======= Port ETH_2 =========\n"
         "Cumulated Ratio = 0\n"
         "correctedRatio = 0\n"
         "DDR3 BsWrObjFIFO = 0\n"
         "**************************\n"
         "*********** TX ***********\n"
         "maxTxTime = 0\n"
         "DDR3 TX Charge Ratio = 0\n"
         "**************************\n"},
        // RX: the shortest backbone frame, 100 bytes, is 4 units, 7 with the header: write
        // 7 x 6.4 x 4 + 26 = 205.2, hold (7 + 5) x 10 = 120; cumulated 120 / 205.2, bus
        // wait 120; FIFO 30 + 8 x ceil(7 / 4) = 46 over 205.2.
        // TX: ETH_1 writes 1664 x 1 / 2 = 832 and reads 30 + 15 x ceil(9 / 4) = 75; the
        // backbone slot (9 + 24) x 6.4 = 211.2 reads 3 x 15 x 1.87 + 30 = 114.15:
        // (75 + 832 / 211.2 x 114.15) / 832.
        {"backbone", "DDR3", backboneCard, backboneSections("DDR3 ", "0.630627")},
        // The same card on RLDRAM3: TX reads 5 x 4 x 3 + 30 = 90 and 3 x 4 x 10 + 30 = 150.
        {"backbone_rldram", "RLDRAM3", backboneCard, backboneSections("RLDRAM ", "0.8184")},
    };
    for (const CardCase& c : cases) {
        CardBench bench;
        EXPECT_EQ(policingOf(c, bench), "Policing for SW.BS_1\n" + c.sections) << c.name;
    }
}

TEST(TrafficTimingTest, ReceptionFiguresReachEveryReceivingPort) {
    CardBench bench;
    CardCase idle{"idle_figures", "DDR3", idleEthernetCard, ""};
    policingOf(idle, bench);
    Card& card = *bench.system.findEquipment("SW")->findCard("BS_1");
    for (const char* name : {"ETH_1", "ETH_2"}) {
        const PortStat& stat = card.findPort(name)->getPortStat();
        EXPECT_FLOAT_EQ(stat.maxFramePerTime, 102.8f) << name;
        EXPECT_EQ(stat.cumulatedRatio, 0) << name;
        EXPECT_EQ(stat.busWait, 0u) << name;
    }
    // The PCI port writes nothing into the frame memory and gets no card-wide figures.
    EXPECT_EQ(card.findPort("PCI_3")->getPortStat().maxFramePerTime, 0);
}

} // namespace
} // namespace mwr
