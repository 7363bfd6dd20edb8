// Reading the physical architecture and the overall document shape into a System.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <tinyxml2.h>

#include "support/ThrownText.h"
#include "BenchDocuments.h"
#include "BenchReading.h"
#include "model/Exceptions.h"
#include "model/LogTracer.h"
#include "model/RouteKinds.h"
#include "xml/SystemReader.h"

using namespace mwr_test;
using mwr::TypeSystem;

namespace {

// The whole links list of the base bench in document order; replacing it removes every link, and
// the second link is the one PhysicalModelFollowsTheDocument reads back.
const std::string LINKS =
    "<PORTS_LINKS_LIST>\n"
    "      <PORTS_LINK portName1=\"HOST1.PCI_1.KOR_1\" portName2=\"SWITCH1.BS_1.KOR_2\"/>\n"
    "      <PORTS_LINK portName1=\"RACK1.LS_1.KOR_1\" portName2=\"SWITCH1.BS_1.KOR_1\"/>\n"
    "      <PORTS_LINK portName1=\"HOST1.PCI_1.AFDX_2\" portName2=\"RACK1.LS_1.AFDX_2\"/>\n"
    "    </PORTS_LINKS_LIST>";

// Left unclosed so that tests can append card attributes or replace the korvanId of the switch
// card.
const std::string SWITCH_CARD = "<CARD cardName=\"BS_1\" cardType=\"KorvanBS\" cardPhyNum=\"0x0\">";
// Port 2 of the switch card, rewritten to collide with port 1 by number or by name.
const std::string SWITCH_PORT_2 = "<PORT portName=\"KOR_2\" portType=\"KORVAN\" portPhyNum=\"0x2\"/>";

} // namespace

TEST(SystemReader, BaseBenchIsReadForEveryConfiguration) {
    for (TypeSystem type : {TypeSystem::RAM, TypeSystem::FLASH_RAM_INIT, TypeSystem::FLASH_NVM}) {
        // An enum class has no stream output, so it is cast to int for the trace text.
        SCOPED_TRACE(static_cast<int>(type));
        // readFailure returns an empty text when the read succeeds.
        EXPECT_EQ(readFailure(baseBench(), type), "");
    }
}

TEST(SystemReader, ExampleBenchIsReadWithItsEntryPoint) {
    // Reads the example bench from the source tree, so this test also fails if that example drifts
    // from what the reader accepts.
    const std::string example = readText(sourcePath("examples/bench/korvanConfiguration.xml"));
    for (TypeSystem type : {TypeSystem::RAM, TypeSystem::FLASH_RAM_INIT, TypeSystem::FLASH_NVM}) {
        SCOPED_TRACE(static_cast<int>(type));
        // The entry point names an equipment and a card with an empty port part.
        EXPECT_NO_THROW(readBench(example, type, mwr::PathName("HOST1", "PCI_1", "")));
    }
}

TEST(SystemReader, PhysicalModelFollowsTheDocument) {
    // The entry point is passed through and stored unchanged on the System.
    const auto system = readBench(baseBench(), TypeSystem::RAM, mwr::PathName("HOST1", "PCI_1", ""));
    EXPECT_EQ(system->entryPoint, mwr::PathName("HOST1", "PCI_1", ""));
    std::vector<std::string> names;
    // Equipments stay in document order: HOST1, RACK1, SWITCH1.
    for (const auto& equipment : system->equipments) {
        names.push_back(equipment->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"HOST1", "RACK1", "SWITCH1"}));
    const mwr::Equipment& rack = *system->findEquipment("RACK1");
    EXPECT_EQ(rack.type, mwr::EquipmentType::RACK);
    // From eqpType "rack" and eqpPhyNum 0x2, which UniquenessChecks rewrites.
    EXPECT_EQ(rack.phyNum, 2);
    ASSERT_EQ(system->links.size(), 3u);
    // Each link keeps portName1 as first and portName2 as second.
    EXPECT_EQ(system->links[1].first, mwr::PathName("RACK1", "LS_1", "KOR_1"));
    EXPECT_EQ(system->links[1].second, mwr::PathName("SWITCH1", "BS_1", "KOR_1"));
    // From the RESTRICTIVE_PORT element of that port, which the "bad restrictive port" case
    // renames.
    EXPECT_EQ(findPort(*system, "SWITCH1", "BS_1", "KOR_3").restrictivePorts,
              std::vector<std::string>{"ARM_0"});
}

TEST(SystemReader, CardAttributes) {
    const auto system =
        readBench(replaceOnce(baseBench(), SWITCH_CARD,
                              "<CARD cardName=\"BS_1\" cardType=\"KorvanBS\" cardPhyNum=\"0x0\" "
                              "korvanId=\"0x503\" maxSkew=\"0x12\" cardLSBMask=\"0xFFFFFFFF\" "
                              "cardMSBMask=\"0x1\" bwLimit2=\"0x20\" isPtpGrandMaster=\"Yes\" "
                              "isTsnPtpGrandMaster=\"No\">"));
    const mwr::Card& card = *system->findEquipment("SWITCH1")->findCard("BS_1");
    EXPECT_EQ(card.configKorvanId, 0x503);
    EXPECT_EQ(card.maxSkew, 0x12);
    EXPECT_EQ(card.lsbMask, 0xFFFFFFFFu);
    EXPECT_EQ(card.msbMask, 1u);
    EXPECT_FALSE(card.hasBwLimit1);
    EXPECT_TRUE(card.hasBwLimit2);
    EXPECT_EQ(card.bwLimit2, 0x20);
    EXPECT_TRUE(card.isPtpGrandMaster);
    EXPECT_FALSE(card.isTsnPtpGrandMaster);
}

TEST(SystemReader, CardsAndPortsAreKeptInPhysicalOrder) {
    // Appends LS_0 with phyNum 0 after LS_1 and moves LS_1 to phyNum 0x5, which also avoids a
    // duplicate card number. LS_0 still comes first, so cards are sorted by physical number, not
    // by document order.
    const auto system = readBench(replaceOnce(
        replaceOnce(baseBench(), "</CARDS_LIST>\n      </EQUIPMENT>\n      <EQUIPMENT eqpName=\"SWITCH1\"",
                    "<CARD cardName=\"LS_0\" cardType=\"KorvanLS\" cardPhyNum=\"0x0\"><PORTS_LIST>"
                    "<PORT portName=\"ARM_0\" portType=\"ARM\" portPhyNum=\"0x0\"/></PORTS_LIST></CARD>"
                    "</CARDS_LIST>\n      </EQUIPMENT>\n      <EQUIPMENT eqpName=\"SWITCH1\""),
        "<CARD cardName=\"LS_1\" cardType=\"KorvanLS\" cardPhyNum=\"0x0\"",
        "<CARD cardName=\"LS_1\" cardType=\"KorvanLS\" cardPhyNum=\"0x5\""));
    const mwr::Equipment& rack = *system->findEquipment("RACK1");
    ASSERT_EQ(rack.cards.size(), 2u);
    EXPECT_EQ(rack.cards[0]->name, "LS_0");
    EXPECT_EQ(rack.cards[1]->name, "LS_1");
}

// FLASH_RAM_INIT still reads equipments and applications but no document route.
TEST(SystemReader, FlashRamInitReadsNoDocumentRoute) {
    const auto ram = readBench(baseBench(), TypeSystem::RAM);
    const auto init = readBench(baseBench(), TypeSystem::FLASH_RAM_INIT);
    // Routes flagged as configuration, status report, memory response or overseer routes are
    // excluded from the count, leaving only routes from the document.
    const auto countDocumentRoutes = [](const mwr::System& system) {
        return std::count_if(
            system.routes.begin(), system.routes.end(), [](const std::unique_ptr<mwr::Route>& route) {
                return !route->isConfigRoute && !route->isStatusReportRoute && !route->isMmResponseRoute &&
                       !route->isOverseerOrderRoute && !route->isOverseerStatusRoute;
            });
    };
    // count_if returns a signed count, so it is compared with plain integers; the base bench holds
    // at least nine document routes.
    EXPECT_GE(countDocumentRoutes(*ram), 9);
    EXPECT_EQ(countDocumentRoutes(*init), 0);
    EXPECT_EQ(init->applications.size(), ram->applications.size());
    EXPECT_EQ(init->equipments.size(), ram->equipments.size());
}

// Without links no route can leave its card, so only the configuration without document
// routes is complete.
TEST(SystemReader, EmptyLinksListIsRead) {
    const auto system =
        readBench(replaceOnce(baseBench(), LINKS, "<PORTS_LINKS_LIST/>"), TypeSystem::FLASH_RAM_INIT);
    // An empty links list reads as no links rather than as an error.
    EXPECT_TRUE(system->links.empty());
}

// Calls fill_system directly on a tinyxml2 document loaded in a different way for each case,
// including a document that was never loaded.
TEST(SystemReader, DocumentLoadFailures) {
    struct Case {
        const char* name;
        std::function<void(tinyxml2::XMLDocument&)> load;
        std::string expected;
    };
    TempFolder dir;
    // An empty file fails to load just like a missing one and gives the same report.
    writeText(dir.file("empty.xml"), "");
    writeText(dir.file("broken.xml"), "<KORVAN_CONFIGURATION><PHYSICAL_ARCHITECTURE>");
    // The root name itself is not checked: root K gets past the root check, the first child must
    // be PHYSICAL_ARCHITECTURE, and a PHYSICAL_ARCHITECTURE without children reports a null
    // pointer.
    const std::vector<Case> cases = {
        {"missing file", [&](tinyxml2::XMLDocument& d) { d.LoadFile(dir.file("missing.xml").c_str()); },
         "Error while trying to open the file"},
        {"empty file", [&](tinyxml2::XMLDocument& d) { d.LoadFile(dir.file("empty.xml").c_str()); },
         "Error while trying to open the file"},
        {"not well formed", [&](tinyxml2::XMLDocument& d) { d.LoadFile(dir.file("broken.xml").c_str()); },
         "File XML syntax incorrect"},
        {"nothing loaded", [](tinyxml2::XMLDocument&) {}, "File XML syntax incorrect"},
        {"root without children", [](tinyxml2::XMLDocument& d) { d.Parse("<KORVAN_CONFIGURATION/>"); },
         "File XML syntax incorrect"},
        {"other first element", [](tinyxml2::XMLDocument& d) { d.Parse("<K><LOGICAL_ARCHITECTURE/></K>"); },
         "bad tag : expected PHYSICAL_ARCHITECTUREbut got LOGICAL_ARCHITECTURE"},
        {"no equipments list", [](tinyxml2::XMLDocument& d) { d.Parse("<K><PHYSICAL_ARCHITECTURE/></K>"); },
         "cannot check tag name : NULL ptr"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new document per case, with entity processing on and whitespace preserved.
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        test.load(document);
        // A fresh System per case, so nothing read by one case reaches the next.
        mwr::System system;
        // thrownText returns the text of the exception that the call throws.
        EXPECT_EQ(thrownText([&] { mwr::fill_system(system, document, mwr::PathName(), TypeSystem::RAM); }),
                  test.expected);
    }
}

TEST(SystemReader, PhysicalArchitectureChecks) {
    // The end of the last equipment's card list, so that prepending a card to it appends that card
    // to the last equipment.
    const std::string lastCardEnd = "</CARDS_LIST>\n      </EQUIPMENT>\n    </EQUIPMENTS_LIST>";
    // Only the first card is checked against the equipment type: a PCI card first in a rack fails,
    // but one added after it reads. An unknown card type reports incompatibility as the first card
    // and a bad type later on. An unknown equipment type or a port set to Off shows up as an
    // incompatibility.
    expectReports({
        {"no links list", {{LINKS, ""}}, "File XML syntax incorrect"},
        {"empty logical architecture",
         {{"<LOGICAL_ARCHITECTURE>", "<LOGICAL_ARCHITECTURE/><!--"}, {"</LOGICAL_ARCHITECTURE>", "-->"}},
         "File XML syntax incorrect"},
        {"PCI card first in a rack",
         {{"<CARD cardName=\"LS_1\" cardType=\"KorvanLS\"",
           "<CARD cardName=\"LS_1\" cardType=\"KorvanPCI\""}},
         "Card type KorvanPCI incompatible with equipement rack"},
        {"PCI card second in a rack",
         {{"</CARDS_LIST>\n      </EQUIPMENT>\n      <EQUIPMENT eqpName=\"SWITCH1\"",
           "<CARD cardName=\"PCI_9\" cardType=\"KorvanPCI\" cardPhyNum=\"0x9\"><PORTS_LIST><PORT "
           "portName=\"PCI_0\" "
           "portType=\"PCI\" portPhyNum=\"0x0\"/></PORTS_LIST></CARD>"
           "</CARDS_LIST>\n      </EQUIPMENT>\n      <EQUIPMENT eqpName=\"SWITCH1\""}},
         ""},
        {"unknown equipment type",
         {{"eqpType=\"rack\"", "eqpType=\"cabinet\""}},
         "Card type KorvanLS incompatible with equipement cabinet"},
        {"unknown card type",
         {{"cardType=\"KorvanBS\"", "cardType=\"KorvanXS\""}},
         "Card type KorvanXS incompatible with equipement korvanswitch"},
        {"unknown card type after the first card",
         {{lastCardEnd, "<CARD cardName=\"BS_2\" cardType=\"KorvanXS\" cardPhyNum=\"0x1\"><PORTS_LIST><PORT "
                        "portName=\"ARM_0\" "
                        "portType=\"ARM\" portPhyNum=\"0x0\"/></PORTS_LIST></CARD>" +
                            lastCardEnd}},
         "Error - Bad Card type : KorvanXS"},
        {"port switched off",
         {{"<PORT portName=\"ETH_3\" portType=\"ETH\" portPhyNum=\"0x3\"/>",
           "<PORT portName=\"ETH_3\" portType=\"ETH\" portPhyNum=\"0x3\" portState=\"Off\"/>"}},
         "Port type ETH incompatible with card KorvanLS"},
        {"PCI port on a rack card",
         {{"<PORT portName=\"ARM_0\" portType=\"ARM\" portPhyNum=\"0x0\"/>",
           "<PORT portName=\"ARM_0\" portType=\"PCI\" portPhyNum=\"0x0\"/>"}},
         "Port type PCI incompatible with card KorvanLS"},
        {"NIOS port",
         {{"portType=\"ETH\"", "portType=\"NIOS\""}},
         "Port type NIOS incompatible with card KorvanLS"},
        {"unknown port type", {{"portType=\"ETH\"", "portType=\"ETHER\""}}, "Error - Bad Port type : ETHER"},
        {"other element among equipments",
         {{"<EQUIPMENT eqpName=\"RACK1\"", "<EQUIPMENTS eqpName=\"RACK1\""},
          {"</EQUIPMENT>\n      <EQUIPMENT eqpName=\"SWITCH1\"",
           "</EQUIPMENTS>\n      <EQUIPMENT eqpName=\"SWITCH1\""}},
         "bad tag : expected EQUIPMENTbut got EQUIPMENTS"},
        {"bad restrictive port",
         {{"<RESTRICTIVE_PORT portName=\"ARM_0\"/>", "<RESTRICTIVE_PORT portName=\"ARM_9\"/>"}},
         "Bad restrictive port name ARM_9"},
        {"link end without card part",
         {{"portName1=\"RACK1.LS_1.KOR_1\"", "portName1=\"RACK1\""}},
         "\"RACK1\" is not a correct path name."},
        {"link to an unknown port",
         {{"portName1=\"RACK1.LS_1.KOR_1\"", "portName1=\"RACK1.LS_1.KOR_9\""}},
         "Error checkName no port found RACK1/LS_1/KOR_9"},
        {"missing equipment name",
         {{"eqpName=\"RACK1\"", ""}},
         "Error - Missing attribute eqpName in EQUIPMENT"},
        {"equipment number not hexadecimal",
         {{"eqpPhyNum=\"0x2\"", "eqpPhyNum=\"0xZ\""}},
         "Error - non-number (or hex value) conversion fail"},
        {"unknown route type",
         {{"type=\"MIL1553\"", "type=\"MIL1773\""}},
         "cannot find route type for MIL1773"},
        {"other element among routes",
         {{"<TRAFFIC_ROUTE type=\"MIL1553\"", "<ROUTE type=\"MIL1553\""},
          {"</TRAFFIC_ROUTE>\n      <TRAFFIC_ROUTE type=\"ARINC825\"",
           "</ROUTE>\n      <TRAFFIC_ROUTE type=\"ARINC825\""}},
         "bad tag : expected TRAFFIC_ROUTEbut got ROUTE"},
    });
}

TEST(SystemReader, UniquenessChecks) {
    const std::string lastCardEnd = "</CARDS_LIST>\n      </EQUIPMENT>\n    </EQUIPMENTS_LIST>";
    // Reports print numbers in decimal: eqpPhyNum 0x1 gives "Equipment 1" and korvanId 0x501 gives
    // 1281. A korvanId of 0 on two cards is accepted, so 0 is left out of the identifier
    // uniqueness check.
    expectReports({
        {"two equipments of one name",
         {{"eqpName=\"RACK1\"", "eqpName=\"HOST1\""}},
         "Unicity check failed : Equipment HOST1 found multiple times"},
        {"two equipments of one number",
         {{"eqpType=\"rack\" eqpPhyNum=\"0x2\"", "eqpType=\"rack\" eqpPhyNum=\"0x1\""}},
         "Equipment 1 found multiple times"},
        {"two cards of one number",
         {{lastCardEnd, "<CARD cardName=\"BS_2\" cardType=\"KorvanBS\" cardPhyNum=\"0x0\"><PORTS_LIST><PORT "
                        "portName=\"ARM_0\" "
                        "portType=\"ARM\" portPhyNum=\"0x0\"/></PORTS_LIST></CARD>" +
                            lastCardEnd}},
         "Card 0 found multiple times in equipment 3"},
        {"two cards of one identifier",
         {{"korvanId=\"0x0\"", "korvanId=\"0x501\""},
          {SWITCH_CARD,
           "<CARD cardName=\"BS_1\" cardType=\"KorvanBS\" cardPhyNum=\"0x0\" korvanId=\"0x501\">"}},
         "Card korvanId 1281 found multiple times"},
        {"identifier 0 on two cards",
         {{SWITCH_CARD,
           "<CARD cardName=\"BS_1\" cardType=\"KorvanBS\" cardPhyNum=\"0x0\" korvanId=\"0x0\">"}},
         ""},
        {"two ports of one number",
         {{SWITCH_PORT_2, "<PORT portName=\"KOR_2\" portType=\"KORVAN\" portPhyNum=\"0x1\"/>"}},
         "Port 1 found multiple times in Card 0 Equipment 3"},
        {"two ports of one name",
         {{SWITCH_PORT_2, "<PORT portName=\"KOR_1\" portType=\"KORVAN\" portPhyNum=\"0x2\"/>"}},
         "Port KOR_1 found multiple times in Card BS_1 Equipment SWITCH1"},
    });
}

TEST(SystemReader, VerboseTraceNamesWhatIsRead) {
    // Capture must start before the read, and GetCapturedStdout ends it, so capture spans only
    // this read.
    testing::internal::CaptureStdout();
    mwr::RunContext verbose;
    // A log level of 1 turns on the trace lines that are checked below.
    verbose.log.d_ll = 1;
    const std::string failure = readFailure(baseBench(), mwr::TypeSystem::RAM, &verbose);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failure, "");
    for (const char* line :
         {" =================== Fill equipments ======================= \n", " + equipment: RACK1 added\n",
          " ------------------- Fill ports of card LS_1 ------------------- \n", " ++ port9 added\n",
          " + added link: RACK1.LS_1.KOR_1 : SWITCH1.BS_1.KOR_1\n",
          " =================== Fill APPLICATIONS ======================= \n",
          " =================== Fill Routes ======================= \n"}) {
        // Each line must appear somewhere in the output; their order is not checked.
        EXPECT_NE(output.find(line), std::string::npos) << line;
    }
}

TEST(SystemReader, QuietWithoutVerboseLevel) {
    testing::internal::CaptureStdout();
    // Without a run context no trace is printed, so the captured output must be empty.
    const std::string failure = readFailure(baseBench());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(failure, "");
}
