// What --timing and --wopanets write for the hand-worked case of docs/timing.md.
#include "StarBench.h"

#include "support/DocumentBench.h"
#include "timing/BenchTiming.h"
#include "timing/TimingTable.h"
#include "timing/WopanetsExport.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <vector>

namespace timing_test {
namespace {

// The figures of BenchTiming_test's hand-worked case, as the table writes them.
TEST(TimingTable, HandWorkedCaseLineByLine) {
    // This is the hand-worked star with routes 1 to 5 only, the same bench whose figures
    // BenchTiming_test checks one by one.
    const auto system = mwr_test::readBench(starBench(handWorkedRoutes()));
    const mwr::BenchTiming timing = mwr::analyseBenchTiming(*system);
    // The table has one line per route and receiver in document order, then one line per port,
    // with three decimals. Each sender port shows 1.000 % because one route of 1 bit/us crosses a
    // 100 bits/us link. S3.BS_3.KOR_3 carries three such routes, which gives 3.000 %.
    EXPECT_EQ(mwr::renderTimingTable(timing),
              "route,name,receiver,boundUs,bagMs,largestDelayPort\n"
              "0x1001,TRAFFIC_ROUTE #1,H6.PCI_6.PCI_0,277.308,4,S3.BS_3.KOR_3\n"
              "0x1002,TRAFFIC_ROUTE #2,H6.PCI_6.PCI_0,277.308,4,S3.BS_3.KOR_3\n"
              "0x1003,TRAFFIC_ROUTE #3,H6.PCI_6.PCI_0,317.708,4,S3.BS_3.KOR_3\n"
              "0x1004,TRAFFIC_ROUTE #4,H7.PCI_7.PCI_0,276.744,4,S2.BS_2.KOR_4\n"
              "0x1005,TRAFFIC_ROUTE #5,H7.PCI_7.PCI_0,276.744,4,S2.BS_2.KOR_4\n"
              "port,loadPercent,delayUs\n"
              "H1.PCI_1.KOR_1,1.000,40.000\n"
              "H2.PCI_2.KOR_1,1.000,40.000\n"
              "H3.PCI_3.KOR_1,1.000,40.000\n"
              "H4.PCI_4.KOR_1,1.000,40.000\n"
              "H5.PCI_5.KOR_1,1.000,40.000\n"
              "S1.BS_1.KOR_3,2.000,96.800\n"
              "S2.BS_2.KOR_4,3.000,137.200\n"
              "S3.BS_3.KOR_3,3.000,140.508\n"
              "S3.BS_3.KOR_4,2.000,99.544\n");
    // Every port and route keeps its bound here, so there is nothing to warn about.
    EXPECT_TRUE(mwr::timingWarnings(timing).empty());
}

// A route without BAG from H1: its three ports are warned about, and it and the routes
// sharing them are written unbounded.
TEST(TimingTable, UnboundedRoutesAndPortsAreWrittenSoAndWarned) {
    std::vector<StarRoute> routes = handWorkedRoutes();
    // The empty bag means route() writes no DETERMINIST_PARAMETERS element for this sixth route
    // from H1 to H6.
    routes.push_back({1, 6, "", "0x1E0"});
    const auto system = mwr_test::readBench(starBench(routes));
    const mwr::BenchTiming timing = mwr::analyseBenchTiming(*system);
    const std::string table = mwr::renderTimingTable(timing);
    // An unbounded route is written with "unbounded" in place of its bound, a bagMs of 0 and an
    // empty largest-delay column.
    EXPECT_NE(table.find("0x1006,TRAFFIC_ROUTE #6,H6.PCI_6.PCI_0,unbounded,0,\n"), std::string::npos);
    // Route 4 runs H4, S2, S3, H7 and shares no port with route 6, so its line is unchanged from
    // the bounded case.
    EXPECT_NE(table.find("0x1004,TRAFFIC_ROUTE #4,H7.PCI_7.PCI_0,276.744,4,S2.BS_2.KOR_4\n"),
              std::string::npos);
    // The port keeps its 3.000 % load, which counts only the three routes with a BAG, but its
    // delay column reads unbounded.
    EXPECT_NE(table.find("S3.BS_3.KOR_3,3.000,unbounded\n"), std::string::npos);
    // There is one warning per unbounded port, in port-table order, and each repeats that port's
    // reason after the fixed prefix. Unbounded routes add no warnings of their own.
    const std::vector<std::string> expected = {
        "Warning : port H1.PCI_1.KOR_1 has no delay bound: port H1.PCI_1.KOR_1 carries route 0x1006 "
        "(TRAFFIC_ROUTE #6), which has no BAG",
        "Warning : port S1.BS_1.KOR_3 has no delay bound: port S1.BS_1.KOR_3 carries route 0x1006 "
        "(TRAFFIC_ROUTE #6), which has no BAG",
        "Warning : port S3.BS_3.KOR_3 has no delay bound: port S3.BS_3.KOR_3 carries route 0x1006 "
        "(TRAFFIC_ROUTE #6), which has no BAG",
    };
    // The whole vector is compared, so both the count and the order of the warnings matter.
    EXPECT_EQ(mwr::timingWarnings(timing), expected);
}

// Returns the first direct child of `parent` with this tag whose name attribute equals `name`, or
// nullptr. Deeper descendants are not searched.
const tinyxml2::XMLElement* named(const tinyxml2::XMLElement& parent, const char* tag,
                                  const std::string& name) {
    for (const tinyxml2::XMLElement* child = parent.FirstChildElement(tag); child != nullptr;
         child = child->NextSiblingElement(tag))
        if (child->Attribute("name", name.c_str()) != nullptr)
            return child;
    return nullptr;
}

// The export parses as XML and names every route of the case with its source, its receiver
// and the cards of its path; stations, switches and the nine links are all there.
TEST(WopanetsExport, HandWorkedCaseNamesEveryRouteAndPath) {
    const auto system = mwr_test::readBench(starBench(handWorkedRoutes()));
    // The ampersand in the network name checks that the export escapes text, since an unescaped
    // '&' would make the parse below fail.
    const std::string text = mwr::renderWopanets(*system, mwr::analyseBenchTiming(*system), "star & co");
    tinyxml2::XMLDocument document;
    // On a parse failure the whole export is printed, so the bad spot can be found.
    ASSERT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
    const tinyxml2::XMLElement* root = document.RootElement();
    ASSERT_STREQ(root->Name(), "elements");
    ASSERT_NE(root->FirstChildElement("network"), nullptr);
    EXPECT_STREQ(root->FirstChildElement("network")->Attribute("name"), "star & co");
    // An overhead of 67 bytes per frame matches the max-payload check below: 433 + 67 = 500 bytes
    // on the wire.
    EXPECT_STREQ(root->FirstChildElement("network")->Attribute("overhead"), "67");
    for (const char* station : {"H1.PCI_1", "H5.PCI_5", "H6.PCI_6", "H7.PCI_7"})
        EXPECT_NE(named(*root, "station", station), nullptr) << station;
    const tinyxml2::XMLElement* s3 = named(*root, "switch", "S3.BS_3");
    ASSERT_NE(s3, nullptr);
    // The 16 us technical latency is the same latency every forwarding port adds in the
    // hand-worked delays.
    EXPECT_STREQ(s3->Attribute("tech-latency"), "16");
    int links = 0;
    for (const tinyxml2::XMLElement* link = root->FirstChildElement("link"); link != nullptr;
         link = link->NextSiblingElement("link"))
        ++links;
    // There are nine links: five from the senders to S1 and S2, two from S1 and S2 to S3, and two
    // from S3 to H6 and H7.
    EXPECT_EQ(links, 9);
    struct Flow {
        const char* name;
        const char* source;
        const char* target;
        std::vector<std::string> path;
    };
    // A path lists the nodes after the source: the first switch, then S3, then the receiving
    // station.
    const std::vector<Flow> flows = {
        {"0x1001", "H1.PCI_1", "H6.PCI_6", {"S1.BS_1", "S3.BS_3", "H6.PCI_6"}},
        {"0x1002", "H2.PCI_2", "H6.PCI_6", {"S1.BS_1", "S3.BS_3", "H6.PCI_6"}},
        {"0x1003", "H3.PCI_3", "H6.PCI_6", {"S2.BS_2", "S3.BS_3", "H6.PCI_6"}},
        {"0x1004", "H4.PCI_4", "H7.PCI_7", {"S2.BS_2", "S3.BS_3", "H7.PCI_7"}},
        {"0x1005", "H5.PCI_5", "H7.PCI_7", {"S2.BS_2", "S3.BS_3", "H7.PCI_7"}},
    };
    for (const Flow& expected : flows) {
        const tinyxml2::XMLElement* flow = named(*root, "flow", expected.name);
        ASSERT_NE(flow, nullptr) << expected.name;
        EXPECT_STREQ(flow->Attribute("source"), expected.source);
        // A period of 4 comes from the routes' BAG of 0x4 ms.
        EXPECT_STREQ(flow->Attribute("period"), "4");
        // 480 bytes of frame, 433 of payload: 433 + 67 = 500 bytes on the wire.
        EXPECT_STREQ(flow->Attribute("max-payload"), "433");
        const tinyxml2::XMLElement* target = flow->FirstChildElement("target");
        ASSERT_NE(target, nullptr);
        EXPECT_STREQ(target->Attribute("name"), expected.target);
        std::vector<std::string> path;
        // The path elements are collected in document order, so the hop order itself is checked.
        for (const tinyxml2::XMLElement* node = target->FirstChildElement("path"); node != nullptr;
             node = node->NextSiblingElement("path"))
            path.push_back(node->Attribute("node"));
        EXPECT_EQ(path, expected.path) << expected.name;
    }
}

} // namespace
} // namespace timing_test
