// Traffic routes read from TRAFFIC_ROUTE elements, and the checks that stop the read.
#include <gtest/gtest.h>

#include "BenchDocuments.h"
#include "BenchReading.h"
#include "model/RouteKinds.h"

using namespace mwr_test;

namespace {

// Opening of the A664P7 route tag, left unclosed so that an edit can swap only these first
// attributes and keep the ones that follow in the base bench.
const std::string AFDX_HEAD =
    "<TRAFFIC_ROUTE type=\"A664P7\" storageMethod=\"sample2sample\" frameSize=\"0x100\"";
// With lmax 0x100 equal to the frameSize 0x100 in AFDX_HEAD, the base AFDX route sits exactly on
// the lmax-versus-frame-size limit that the "lmax above the frame size" case crosses with 0x200.
const std::string AFDX_DETERMINIST =
    "<DETERMINIST_PARAMETERS bag=\"0x8\" jitter=\"0x0\" lmax=\"0x100\" lmin=\"0x40\"/>";
// Left unclosed so that cases can change the priority or rename the whole element while the
// remaining attributes stay as they are.
const std::string AFDX_PARAMETERS = "<A664P7_PARAMETERS vlNum=\"0x10\" priority=\"0x0\"";
// queue2queue with nbBuffers 0x2, which is the smallest count that queue mode accepts; the "one
// buffer in queue2queue" case shows that 0x1 is refused.
const std::string ETH_HEAD =
    "<TRAFFIC_ROUTE type=\"ETH\" storageMethod=\"queue2queue\" frameSize=\"0x200\" nbBuffers=\"0x2\"";
// Only the element name and the first attribute, so that an edit can replace the element name
// while the rest of the base Ethernet parameters stay in place.
const std::string ETH_PARAMETERS = "<ETH_PARAMETERS mac_src=\"02:00:00:00:00:03\"";
// TSN route head with frameSize 0x200; the lmax cases raise it to 0x800 so that the frame-size
// check cannot fire before the kind limit.
const std::string TSN_HEAD =
    "<TRAFFIC_ROUTE type=\"TSN\" storageMethod=\"sample2sample\" frameSize=\"0x200\"";
// The whole self-closed element, so that replacing it with an empty text removes every Ethernet
// parameter from the TSN route.
const std::string TSN_PARAMETERS = "<ETH_PARAMETERS mac_src=\"02:00:00:00:00:04\" "
                                   "mac_dst=\"02:00:00:00:00:00\" ip_src=\"10.0.0.4\" ip_dst=\"10.0.0.1\" "
                                   "isDeterminist=\"Yes\"/>";
// Ends with the closing tag of the receivers list, so that appending determinist() to it places a
// DETERMINIST_PARAMETERS element directly after the list on a route that has none.
const std::string DISCRET_RECEIVERS =
    "<RECEIVER_PORT receiverPortName=\"RACK1.LS_1.DIS_5\"/>\n        </RECEIVERS_PORTS_LIST>";
const std::string DISCRET_HEAD =
    "<TRAFFIC_ROUTE type=\"DISCRET\" storageMethod=\"sample2sample\" frameSize=\"0x40\"";
// Same role as DISCRET_RECEIVERS, for the TSN route.
const std::string TSN_RECEIVERS =
    "<RECEIVER_PORT receiverPortName=\"RACK1.LS_1.TSN_4\"/>\n        </RECEIVERS_PORTS_LIST>";
// Same role as DISCRET_RECEIVERS, for the Ethernet route.
const std::string ETH_RECEIVERS =
    "<RECEIVER_PORT receiverPortName=\"RACK1.LS_1.ETH_3\"/>\n        </RECEIVERS_PORTS_LIST>";
// First variable of the AFDX message; the variable cases rewrite it to drop one attribute at a
// time or to give it a type the reader does not know.
const std::string VARIABLE_A = "<VARIABLE varName=\"VAR_A\" offset=\"0x0\" varType=\"int\"/>";
// Identifier attribute of the KORVAN route, the ninth document route, which
// RouteKindsFollowTheTypeText reads back as 0x2000.
const std::string KORVAN_ID = "routeKorvanId=\"0x2000\"";

// Keeps bag 0x8 and jitter 0x0 fixed, so that the only values the lmax and lmin cases vary are the
// two they pass in.
std::string determinist(const std::string& lmax, const std::string& lmin) {
    return "<DETERMINIST_PARAMETERS bag=\"0x8\" jitter=\"0x0\" lmax=\"" + lmax + "\" lmin=\"" + lmin + "\"/>";
}

// The cases below show that 0x1000 and 0x11001 are refused while 0x1001 and 0xFFFF are accepted,
// whatever bounds this text states.
const std::string ROUTE_ID_ERROR =
    readError("Bad routeKorvanId", "The routeKorvanId must be > 0x1000 and < 0xFFFF ");

// The document routes come first in the System, in document order.
const mwr::Route& documentRoute(const mwr::System& system, std::size_t index) {
    // at() throws std::out_of_range when the index is past the routes read, so a short route list
    // fails the test instead of reading past the end.
    return *system.routes.at(index);
}

} // namespace

// Each case edits the base bench and expects one report text; an empty text means the edited bench
// must read without error.
TEST(RouteReader, RouteChecks) {
    // The lmax limits per kind, traced: discrete 0x700=1792>1600, AFDX 0x5F0=1520>1518, Ethernet
    // 0x5EF=1519>1518, TSN 0x5F3=1523>1522 are refused, while TSN 0x5F2=1522 passes. Those cases
    // raise frameSize to 0x800 so that the frame-size check stays quiet. An lmin of 0 skips the
    // lmin and lmax checks. The ARINC 429 and childless-route cases hide elements inside an XML
    // comment rather than deleting them.
    expectReports({
        {"identifier 0x1000", {{KORVAN_ID, "routeKorvanId=\"0x1000\""}}, ROUTE_ID_ERROR},
        {"identifier 0x1001", {{KORVAN_ID, "routeKorvanId=\"0x1001\""}}, ""},
        {"identifier 0xFFFF", {{KORVAN_ID, "routeKorvanId=\"0xFFFF\""}}, ""},
        {"identifier 0x11001", {{KORVAN_ID, "routeKorvanId=\"0x11001\""}}, ROUTE_ID_ERROR},
        {"one buffer in queue2queue",
         {{ETH_HEAD, "<TRAFFIC_ROUTE type=\"ETH\" storageMethod=\"queue2queue\" frameSize=\"0x200\" "
                     "nbBuffers=\"0x1\""}},
         readError("Bad number of buffer for queue mode",
                   "The number of buffer of a trafic route must be > 1 if the storage method is 1")},
        {"unknown storage method",
         {{ETH_HEAD,
           "<TRAFFIC_ROUTE type=\"ETH\" storageMethod=\"queue2fifo\" frameSize=\"0x200\" nbBuffers=\"0x2\""}},
         readError("Bad storage method value", "Error - Storage method missing")},
        {"no storage method",
         {{ETH_HEAD, "<TRAFFIC_ROUTE type=\"ETH\" frameSize=\"0x200\" nbBuffers=\"0x2\""}},
         readError("Bad storage method value", "Error - Storage method missing")},
        {"lmax 0x700 on a discrete route",
         {{DISCRET_HEAD,
           "<TRAFFIC_ROUTE type=\"DISCRET\" storageMethod=\"sample2sample\" frameSize=\"0x800\""},
          {DISCRET_RECEIVERS, DISCRET_RECEIVERS + determinist("0x700", "0x40")}},
         readError("Bad lmax value", "lmax > 1600")},
        {"lmax 0x5F0 on an AFDX route",
         {{AFDX_HEAD, "<TRAFFIC_ROUTE type=\"A664P7\" storageMethod=\"sample2sample\" frameSize=\"0x600\""},
          {AFDX_DETERMINIST, determinist("0x5F0", "0x40")}},
         readError("Bad lmax value", "lmax > 1518")},
        {"lmax 1519 on an Ethernet route",
         {{ETH_HEAD,
           "<TRAFFIC_ROUTE type=\"ETH\" storageMethod=\"queue2queue\" frameSize=\"0x800\" nbBuffers=\"0x2\""},
          {ETH_RECEIVERS, ETH_RECEIVERS + determinist("0x5EF", "0x40")}},
         readError("Bad lmax value", "lmax > 1518")},
        {"lmax 1523 on a TSN route",
         {{TSN_HEAD, "<TRAFFIC_ROUTE type=\"TSN\" storageMethod=\"sample2sample\" frameSize=\"0x800\""},
          {TSN_RECEIVERS, TSN_RECEIVERS + determinist("0x5F3", "0x40")}},
         readError("Bad lmax value", "lmax > 1522")},
        {"lmax 1522 on a TSN route",
         {{TSN_HEAD, "<TRAFFIC_ROUTE type=\"TSN\" storageMethod=\"sample2sample\" frameSize=\"0x800\""},
          {TSN_RECEIVERS, TSN_RECEIVERS + determinist("0x5F2", "0x40")}},
         ""},
        {"lmin 63",
         {{AFDX_DETERMINIST, determinist("0x100", "0x3F")}},
         readError("Bad lmin value", "lmin < 64")},
        {"lmin 0 skips the checks", {{AFDX_DETERMINIST, determinist("0x100", "0x0")}}, ""},
        {"lmin above lmax",
         {{AFDX_DETERMINIST, determinist("0x50", "0x60")}},
         readError("Bad lmin or lmax value", "lmin > lmax ")},
        {"lmax above the frame size",
         {{AFDX_DETERMINIST, determinist("0x200", "0x40")}},
         readError("Bad lmax or frame size value", "lmax > frames_size")},
        {"AFDX route without determinist parameters",
         {{AFDX_DETERMINIST, ""}},
         readError("Missing element to configure", "Determinists values must be set for an A664P7 route")},
        {"AFDX route with bag 0",
         {{"bag=\"0x8\"", "bag=\"0x0\""}},
         readError("Bad element", "Bag can't be 0 (or 0x0) for an A664P7 route")},
        {"AFDX priority 2",
         {{AFDX_PARAMETERS, "<A664P7_PARAMETERS vlNum=\"0x10\" priority=\"0x2\""}},
         readError("Bad number for priority", "Priority must be 0x0 or 0x1")},
        {"AFDX priority 0x100",
         {{AFDX_PARAMETERS, "<A664P7_PARAMETERS vlNum=\"0x10\" priority=\"0x100\""}},
         readError("Bad number for priority", "Priority must be 0x0 or 0x1")},
        {"AFDX route without its parameters",
         {{AFDX_PARAMETERS, "<ARINC825_PARAMETERS arinc825_id=\"0x1\""}},
         "cannot find afdx parameters"},
        {"Ethernet route without its parameters",
         {{ETH_PARAMETERS, "<ARINC825_PARAMETERS arinc825_id=\"0x1\""}},
         "Cannot find eth parameters"},
        {"TSN route without Ethernet parameters", {{TSN_PARAMETERS, ""}}, "Cannot find eth parameters"},
        {"ARINC 825 route without its parameters",
         {{"<ARINC825_PARAMETERS arinc825_id=\"0x123\"/>", ""}},
         "cannot find Arinc825 parameters"},
        {"ARINC 429 route without labels",
         {{"<ARINC429_LABELS_LIST>", "<!--"}, {"</ARINC429_LABELS_LIST>", "-->"}},
         "cannot find Arinc429 parameters"},
        {"ARINC 429 label without id",
         {{"<ARINC429_LABEL id=\"0x21\"/>", "<ARINC429_LABEL/>"}},
         "Error - Null string conversion"},
        {"MAC address with dashes",
         {{"mac_src=\"02:00:00:00:00:03\"", "mac_src=\"02-00-00-00-00-03\""}},
         "invalid ip address format 02-00-00-00-00-03"},
        {"Ethernet parameters without source address",
         {{"mac_src=\"02:00:00:00:00:03\"", ""}},
         "Error - Missing attribute mac_src in ETH_PARAMETERS"},
        {"two messages of one name",
         {{"<MESSAGE dataName=\"MSG_AFDX\"",
           "<MESSAGE dataName=\"MSG_AFDX\" payloadSize=\"0x4\"/><MESSAGE dataName=\"MSG_AFDX\""}},
         "Unicity check failed : Message MSG_AFDX found multiple times"},
        {"two variables of one name",
         {{"varName=\"VAR_B\"", "varName=\"VAR_A\""}},
         "Unicity check failed : Variable VAR_A found multiple times"},
        {"variable of unknown type",
         {{VARIABLE_A, "<VARIABLE varName=\"VAR_A\" offset=\"0x0\" varType=\"long\"/>"}},
         "Unknown type for variable VAR_A"},
        {"variable without name",
         {{VARIABLE_A, "<VARIABLE offset=\"0x0\" varType=\"int\"/>"}},
         "Error varName null"},
        {"variable without offset",
         {{VARIABLE_A, "<VARIABLE varName=\"VAR_A\" varType=\"int\"/>"}},
         "Error offset null"},
        {"variable without type",
         {{VARIABLE_A, "<VARIABLE varName=\"VAR_A\" offset=\"0x0\"/>"}},
         "Error varType null"},
        {"receiver without card part",
         {{"receiverPortName=\"RACK1.LS_1.DIS_5\"", "receiverPortName=\"RACK1\""}},
         "\"RACK1\" is not a correct path name."},
        {"receiver on an unknown port",
         {{"receiverPortName=\"RACK1.LS_1.DIS_5\"", "receiverPortName=\"RACK1.LS_1.DIS_9\""}},
         "Error checkName no port found RACK1/LS_1/DIS_9"},
        {"other element among receivers",
         {{"<RECEIVER_PORT receiverPortName=\"RACK1.LS_1.DIS_5\"/>",
           "<RECEIVER receiverPortName=\"RACK1.LS_1.DIS_5\"/>"}},
         "bad tag : expected RECEIVER_PORTbut got RECEIVER"},
        {"route without children",
         {{"<TRAFFIC_ROUTE type=\"DISCRET\" storageMethod=\"sample2sample\" frameSize=\"0x40\" "
           "nbBuffers=\"0x1\" transmitterPortName=\"HOST1.PCI_1.PCI_0\">",
           "<TRAFFIC_ROUTE type=\"DISCRET\" storageMethod=\"sample2sample\" frameSize=\"0x40\" "
           "nbBuffers=\"0x1\" transmitterPortName=\"HOST1.PCI_1.PCI_0\"/><!--"},
          {DISCRET_RECEIVERS + "\n      </TRAFFIC_ROUTE>", "-->"}},
         "cannot find recevivers"},
        {"consumer that is no application",
         {{"consumerAppName=\"APP1\"", "consumerAppName=\"APP9\""}},
         "Error checkAppName no app found with the name APP9"},
    });
}

// The base bench declares nine document routes, and each type text must map to its RouteType in
// document order.
TEST(RouteReader, RouteKindsFollowTheTypeText) {
    const auto system = readBench(baseBench());
    const std::vector<mwr::RouteType> expected = {
        mwr::RouteType::A664P7,   mwr::RouteType::ETH,           mwr::RouteType::TSN,
        mwr::RouteType::DISCRET,  mwr::RouteType::FIBER_CHANNEL, mwr::RouteType::MIL1553,
        mwr::RouteType::ARINC825, mwr::RouteType::ARINC429,      mwr::RouteType::KORVAN};
    // SCOPED_TRACE(i) makes a mismatch report which route index failed.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(documentRoute(*system, i).type, expected[i]);
    }
    // dynamic_cast on a pointer yields null when the object is not of that subclass, so these
    // checks prove that the reader built the matching route class, not only that it set the type
    // field; routes 4, 5 and 8 are checked by type alone.
    EXPECT_NE(dynamic_cast<const mwr::AfdxRoute*>(&documentRoute(*system, 0)), nullptr);
    EXPECT_NE(dynamic_cast<const mwr::EthRoute*>(&documentRoute(*system, 1)), nullptr);
    EXPECT_NE(dynamic_cast<const mwr::TsnRoute*>(&documentRoute(*system, 2)), nullptr);
    EXPECT_NE(dynamic_cast<const mwr::DiscretRoute*>(&documentRoute(*system, 3)), nullptr);
    EXPECT_NE(dynamic_cast<const mwr::Arinc825Route*>(&documentRoute(*system, 6)), nullptr);
    EXPECT_NE(dynamic_cast<const mwr::Arinc429Route*>(&documentRoute(*system, 7)), nullptr);
    // Comes from KORVAN_ID, which is also the attribute that the identifier checks in RouteChecks
    // rewrite.
    EXPECT_EQ(documentRoute(*system, 8).korvanId, 0x2000);
}

// Reads every member that the base bench sets on its first route, the A664P7 one.
TEST(RouteReader, AfdxRouteMembers) {
    const auto system = readBench(baseBench());
    const auto& route = dynamic_cast<const mwr::AfdxRoute&>(documentRoute(*system, 0));
    EXPECT_EQ(route.transmitter, mwr::PathName("HOST1", "PCI_1", "PCI_0"));
    EXPECT_EQ(route.receivers, std::vector<mwr::PathName>{mwr::PathName("RACK1", "LS_1", "ARM_0")});
    // The AFDX head gives storageMethod "sample2sample", which the reader stores as 3.
    EXPECT_EQ(route.storageMethod, 3u);
    EXPECT_EQ(route.frameSize, 0x100u);
    EXPECT_EQ(route.producerAppName, "APP1");
    EXPECT_EQ(route.vlNum, 0x10);
    EXPECT_EQ(route.priority, 0);
    EXPECT_TRUE(route.macSrcSet);
    // Addresses are packed into integers with their first byte highest, as EthernetRouteMembers
    // shows for mac_src "02:00:00:00:00:03".
    EXPECT_EQ(route.macSrc, 0x020000000002u);
    EXPECT_EQ(route.ipSrc, 0x0A000002u);
    EXPECT_EQ(route.ipDst, 0xE0E00010u);
    EXPECT_EQ(route.udpSrc, 0x1000);
    EXPECT_EQ(route.udpDst, 0x1010);
    EXPECT_EQ(route.bag, 8);
    EXPECT_EQ(route.lmax, 0x100);
    EXPECT_EQ(route.lmin, 0x40);
    // The DETERMINIST_PARAMETERS element marks the route as deterministic.
    EXPECT_TRUE(route.deterministSet);
}

// The edit lands on the first isDeterminist="No" in the base bench, adding a source mask and UDP
// support to the parameters that route 1 reads.
TEST(RouteReader, EthernetRouteMembers) {
    const auto system =
        readBench(replaceOnce(baseBench(), "isDeterminist=\"No\"",
                              "isDeterminist=\"No\" ip_mask_src=\"255.255.0.0\" udp_support=\"Yes\""));
    const auto& route = dynamic_cast<const mwr::EthRoute&>(documentRoute(*system, 1));
    // "02:00:00:00:00:03" from ETH_PARAMETERS packs to 0x020000000003.
    EXPECT_EQ(route.macSrc, 0x020000000003u);
    EXPECT_EQ(route.macDst, 0x020000000000u);
    EXPECT_EQ(route.ipSrc, 0x0A000003u);
    EXPECT_EQ(route.ipDst, 0x0A000001u);
    EXPECT_EQ(route.ipMaskSrc, 0xFFFF0000u);
    EXPECT_EQ(route.ipMaskDst, 0xFFFFFF00u);
    // udp_support "Yes" reads as true, while tcpSupport is asserted false.
    EXPECT_TRUE(route.udpSupport);
    EXPECT_FALSE(route.tcpSupport);
    EXPECT_FALSE(route.isDeterminist);
    // From nbBuffers="0x2" in ETH_HEAD.
    EXPECT_EQ(route.nbBuffers, 2u);
}

// Without its own lmax, a route takes its frame size capped at the kind limit. The Ethernet frame
// 0x200=512 is kept, 0x800=2048 becomes 1518 on Ethernet and 1522 on TSN, the AFDX route keeps its
// given 0x100, and a discrete route stores 0.
TEST(RouteReader, LmaxFollowsTheFrameSizeUpToTheKindLimit) {
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        // Index of the document route to check, counted as in documentRoute.
        std::size_t route;
        uint16_t lmax;
    };
    const std::vector<Case> cases = {
        {"AFDX route given lmax", {}, 0, 0x100},
        {"Ethernet route of a small frame", {}, 1, 0x200},
        {"Ethernet route of a large frame",
         {{ETH_HEAD, "<TRAFFIC_ROUTE type=\"ETH\" storageMethod=\"queue2queue\" frameSize=\"0x800\" "
                     "nbBuffers=\"0x2\""}},
         1,
         1518},
        {"TSN route of a large frame",
         {{TSN_HEAD, "<TRAFFIC_ROUTE type=\"TSN\" storageMethod=\"sample2sample\" frameSize=\"0x800\""}},
         2,
         1522},
        {"discrete route keeps no lmax", {}, 3, 0},
    };
    // Each case reads its own freshly edited bench, so edits never carry over from one case to the
    // next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto system = readBench(editedBench(test.edits));
        EXPECT_EQ(documentRoute(*system, test.route).lmax, test.lmax);
    }
}

// Determinist parameters with bag 0x8 on a TSN route: the reader stores bag 0 but keeps lmax 0x100
// and the deterministic flag.
TEST(RouteReader, TsnRouteDropsItsBag) {
    const auto system = readBench(editedBench(
        {{TSN_HEAD, "<TRAFFIC_ROUTE type=\"TSN\" storageMethod=\"sample2sample\" frameSize=\"0x800\""},
         {TSN_RECEIVERS, TSN_RECEIVERS + determinist("0x100", "0x40")}}));
    const mwr::Route& route = documentRoute(*system, 2);
    EXPECT_EQ(route.bag, 0);
    EXPECT_EQ(route.lmax, 0x100);
    EXPECT_TRUE(route.deterministSet);
}

TEST(RouteReader, MessagesVariablesAndConsumers) {
    // Doubles the first consumer element; the KORVAN route must still list APP1 only once
    // afterwards.
    const auto system =
        readBench(editedBench({{"<CONSUMER_APPLICATION consumerAppName=\"APP1\"/>",
                                "<CONSUMER_APPLICATION consumerAppName=\"APP1\"/><CONSUMER_APPLICATION "
                                "consumerAppName=\"APP1\"/>"}}));
    const mwr::Route& afdx = documentRoute(*system, 0);
    ASSERT_EQ(afdx.messages.size(), 1u);
    // messages holds pointers, so begin() is dereferenced twice; the ASSERT above guards against
    // an empty list.
    const mwr::Message& produced = **afdx.messages.begin();
    EXPECT_EQ(produced.name, "MSG_AFDX");
    EXPECT_EQ(produced.payloadSize, 0x20u);
    EXPECT_FALSE(produced.isPolling);
    EXPECT_FALSE(produced.isQueueing);
    EXPECT_EQ(produced.nbBufferApp, 1u);
    // Collects (name, size) pairs in stored order, so both the order and the size taken from
    // varType are checked, for example 4 for VAR_A of type int.
    std::vector<std::pair<std::string, uint32_t>> variables;
    for (const auto& variable : produced.variables) {
        variables.emplace_back(variable->name, variable->size);
    }
    EXPECT_EQ(variables, (std::vector<std::pair<std::string, uint32_t>>{{"VAR_A", 4}, {"VAR_B", 2}}));
    const mwr::Route& korvan = documentRoute(*system, 8);
    EXPECT_EQ(korvan.consumerAppNames, std::vector<std::string>{"APP1"});
    // The KORVAN route consumes a polled message with three application buffers.
    const mwr::Message& consumed = **korvan.messages.begin();
    EXPECT_TRUE(consumed.isPolling);
    EXPECT_EQ(consumed.nbBufferApp, 3u);
}

TEST(RouteReader, OtherRouteMembers) {
    // bandwidth 0x5DC is 1500, and it is read back as 1.5, that is, divided by 1000.
    const auto system =
        readBench(editedBench({{KORVAN_ID, KORVAN_ID + " bandwidth=\"0x5DC\" interframe=\"0x10\""}}));
    const auto& arinc825 = dynamic_cast<const mwr::Arinc825Route&>(documentRoute(*system, 6));
    EXPECT_EQ(arinc825.arinc825Id, 0x123u);
    const auto& arinc429 = dynamic_cast<const mwr::Arinc429Route&>(documentRoute(*system, 7));
    // Labels are kept in this order, with 0x21 coming from the ARINC429_LABEL element that the
    // label case empties.
    EXPECT_EQ(arinc429.labels, (std::vector<uint8_t>{0xFF, 0x21}));
    const mwr::Route& korvan = documentRoute(*system, 8);
    EXPECT_FLOAT_EQ(korvan.bandwidth, 1.5f);
    EXPECT_EQ(korvan.interframe, 0x10u);
    // Storage method and buffer count of the KORVAN route as the base bench gives them.
    EXPECT_EQ(korvan.storageMethod, 1u);
    EXPECT_EQ(korvan.nbBuffers, 4u);
}
