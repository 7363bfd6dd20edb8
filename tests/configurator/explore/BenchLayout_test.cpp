// The picture of a large bench: every card and link once, with the ids the page looks for;
// each switching card's hosts folded into one node beside it, hidden in the picture alone.
#include "explore/BenchGraph.h"
#include "explore/HostFolding.h"
#include "model/System.h"
#include "xml/SystemReader.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <sstream>

namespace explore_test {
namespace {

// SWITCHES and HOSTS_PER_SWITCH together set the bench's size: 10 switching cards plus 10 × 8 = 80
// host cards give 90 cards.
const size_t SWITCHES = 10;
const size_t HOSTS_PER_SWITCH = 8; // 90 cards: above the layered layout's limit

// A ring of KorvanBS cards, each with its KorvanPCI hosts, and one route from the first host.
std::string ringBench() {
    // Equipments and links go into two separate streams because the whole equipment list must
    // close before the links list opens. The links text is added once, at the end.
    std::ostringstream xml;
    xml << "<KORVAN_CONFIGURATION><PHYSICAL_ARCHITECTURE><EQUIPMENTS_LIST>";
    std::ostringstream links;
    for (size_t s = 0; s < SWITCHES; ++s) {
        // The physical numbers are written in hex and then switched back to decimal, so the names
        // stay decimal. Switch s gets s + 1, so SW9 is written as 0xa.
        xml << "<EQUIPMENT eqpName=\"SW" << s << "\" eqpType=\"korvanswitch\" eqpPhyNum=\"0x" << std::hex
            << s + 1 << std::dec
            << "\"><CARDS_LIST><CARD cardName=\"CARD_1\" cardType=\"KorvanBS\" cardPhyNum=\"0x1\">"
            << "<PORTS_LIST><PORT portName=\"BB_0\" portType=\"KORVAN\" portPhyNum=\"0x0\"><PORT_PARAMETERS "
               "portFreq=\"10G\" isBackbone=\"Yes\"/></PORT><PORT portName=\"BB_1\" portType=\"KORVAN\" "
               "portPhyNum=\"0x1\"><PORT_PARAMETERS portFreq=\"10G\" isBackbone=\"Yes\"/></PORT>";
        // Host ports on a switching card are numbered from 6: host h plugs into P_(h+6), so h = 7
        // gives P_13 with portPhyNum 0xd.
        for (size_t h = 0; h < HOSTS_PER_SWITCH; ++h)
            xml << "<PORT portName=\"P_" << h + 6 << "\" portType=\"KORVAN\" portPhyNum=\"0x" << std::hex
                << h + 6 << std::dec << "\"><PORT_PARAMETERS portFreq=\"1G\"/></PORT>";
        xml << "</PORTS_LIST></CARD></CARDS_LIST></EQUIPMENT>";
        // Each switch's BB_0 is cabled to the next switch's BB_1. The modulo closes the ring, so
        // SW9.BB_0 links back to SW0.BB_1.
        links << "<PORTS_LINK portName1=\"SW" << s << ".CARD_1.BB_0\" portName2=\"SW" << (s + 1) % SWITCHES
              << ".CARD_1.BB_1\"/>";
        for (size_t h = 0; h < HOSTS_PER_SWITCH; ++h) {
            // Hosts are numbered across the whole bench, so switch 2's host 3 is H19. Their
            // physical numbers start after the switches' numbers: H0 gets 10 + 0 + 1 = 0xb.
            const size_t host = s * HOSTS_PER_SWITCH + h;
            xml << "<EQUIPMENT eqpName=\"H" << host << "\" eqpType=\"host\" eqpPhyNum=\"0x" << std::hex
                << SWITCHES + host + 1 << std::dec
                << "\"><CARDS_LIST><CARD cardName=\"CARD_1\" cardType=\"KorvanPCI\" "
                   "cardPhyNum=\"0x1\"><PORTS_LIST>"
                   "<PORT portName=\"PCI_5\" portType=\"PCI\" portPhyNum=\"0x5\"/><PORT portName=\"PORT_6\" "
                   "portType=\"KORVAN\" portPhyNum=\"0x6\"><PORT_PARAMETERS "
                   "portFreq=\"1G\"/></PORT></PORTS_LIST>"
                   "</CARD></CARDS_LIST></EQUIPMENT>";
            links << "<PORTS_LINK portName1=\"SW" << s << ".CARD_1.P_" << h + 6 << "\" portName2=\"H" << host
                  << ".CARD_1.PORT_6\"/>";
        }
    }
    // The one route runs from H0, on SW0, to H9, which is on SW1 because 9 / 8 = 1. Its two ends
    // therefore sit on different switching cards.
    xml << "</EQUIPMENTS_LIST><PORTS_LINKS_LIST>" << links.str()
        << "</PORTS_LINKS_LIST></PHYSICAL_ARCHITECTURE>"
        << "<LOGICAL_ARCHITECTURE><TRAFFIC_ROUTES_LIST><TRAFFIC_ROUTE type=\"KORVAN\" "
           "storageMethod=\"sample2sample\" "
           "frameSize=\"0x40\" nbBuffers=\"0x1\" "
           "transmitterPortName=\"H0.CARD_1.PCI_5\"><RECEIVERS_PORTS_LIST>"
           "<RECEIVER_PORT receiverPortName=\"H9.CARD_1.PCI_5\"/></RECEIVERS_PORTS_LIST></TRAFFIC_ROUTE>"
           "</TRAFFIC_ROUTES_LIST></LOGICAL_ARCHITECTURE></KORVAN_CONFIGURATION>";
    return xml.str();
}

// A match is counted where it begins, and the search resumes one character later, so overlapping
// matches are counted too: "aa" is found twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// Only the RAM system is built and drawn, with H0.CARD_1 as its entry point. The document keeps
// its whitespace, as the regular run reads it.
TEST(BenchLayout, LargeRingBenchFoldsEachSwitchingCardsHosts) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(document.Parse(ringBench().c_str()), tinyxml2::XML_SUCCESS);
    mwr::System system;
    mwr::fill_system(system, document, mwr::PathName("H0.CARD_1"), mwr::TypeSystem::RAM, true);
    const std::string svg = mwr::renderBenchSvg(system);

    // Each switching card must appear exactly once as its own card node and exactly once as the
    // fold node beside it.
    for (size_t s = 0; s < SWITCHES; ++s) {
        const std::string card = "SW" + std::to_string(s) + ".CARD_1";
        EXPECT_EQ(count(svg, "id=\"" + mwr::cardNodeId(card) + "\""), 1u) << card;
        EXPECT_EQ(count(svg, "id=\"" + mwr::foldNodeId(card) + "\""), 1u) << card;
    }
    // Every host still has its card node, so folding hides hosts by class rather than leaving them
    // out of the SVG.
    for (size_t host = 0; host < SWITCHES * HOSTS_PER_SWITCH; ++host)
        EXPECT_EQ(count(svg, "id=\"" + mwr::cardNodeId("H" + std::to_string(host) + ".CARD_1") + "\""), 1u);
    // Edge ids follow the index in system.links, so every link is checked: the 10 backbone cables
    // and the 80 host cables.
    for (size_t i = 0; i < system.links.size(); ++i)
        EXPECT_EQ(count(svg, "id=\"" + mwr::linkEdgeId(i) + "\""), 1u) << i;
    // The fold label for 8 hosts must be the whole text of an element (between '>' and '<'), and
    // it must appear once per switch: 10 times.
    EXPECT_EQ(count(svg, ">" + mwr::foldLabel(HOSTS_PER_SWITCH) + "<"), SWITCHES);
    // Graphviz writes the class's dashes as character references.
    EXPECT_EQ(count(svg, "class=\"node folded fold&#45;"), SWITCHES * HOSTS_PER_SWITCH);
    // The count of 80 for folded nodes and for folded edges matches one per host card and one per
    // host cable.
    EXPECT_EQ(count(svg, "class=\"edge folded fold&#45;"), SWITCHES * HOSTS_PER_SWITCH);
    // The picture's own style hides the folded class, so the hosts stay in the SVG while staying
    // out of sight.
    EXPECT_NE(svg.find(".folded { display: none; }"), std::string::npos);
}

} // namespace
} // namespace explore_test
