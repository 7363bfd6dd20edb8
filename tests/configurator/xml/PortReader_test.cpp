// Port members and parameters read from PORT elements, and the checks that stop the read.
#include <gtest/gtest.h>

#include "BenchDocuments.h"
#include "BenchReading.h"
#include "model/LogTracer.h"
#include "model/PortKinds.h"

using namespace mwr_test;

namespace {

// The text must match the base bench byte for byte, including the newline and the indentation
// before PORT_PARAMETERS.
const std::string RACK_PORT_1 = "<PORT portName=\"KOR_1\" portType=\"KORVAN\" portPhyNum=\"0x1\">\n"
                                "                <PORT_PARAMETERS isBackbone=\"Yes\"/>";
// Cases replace this whole element, so any attribute a replacement leaves out falls back to its
// default.
const std::string AFDX_PARAMETERS =
    "<A664P7_PARAMETERS highPriorityBufferSize=\"0x1F8\" lowPriorityBufferSize=\"0x8\" interFaceId=\"0x1\"/>";
const std::string CAN_PARAMETERS = "cycleTime=\"0xA\" maxNbFrame=\"0x6A\" cyclicMode=\"Yes\"";
const std::string A429_RATES = "txDataRate=\"highSpeed\" rxDataRate=\"lowSpeed\"";
const std::string A429_USAGES = "txBit32Usage=\"parity\" rxBit32Usage=\"data\"";
const std::string A429_PARITIES = "txParity=\"odd\" rxParity=\"even\"";
// This is the two-slot schedule of TSN_4 as it stands in the base bench. Several cases swap the
// whole pair for tsnControls(...).
const std::string TSN_CONTROLS =
    "<TSN_ADMIN_CONTROL slot=\"0x0\" slotDuration=\"0x7A120\" perTraficGate=\"OOOOCCCC\"/>\n"
    "                    <TSN_ADMIN_CONTROL slot=\"0x1\" slotDuration=\"0x7A120\" "
    "perTraficGate=\"ccccoooo\"/>";

// The rack's Ethernet port is linked to nothing, so its speed is free.
const std::string RACK_ETH_PORT = "<PORT portName=\"ETH_3\" portType=\"ETH\" portPhyNum=\"0x3\"/>";

// Replaces the rack's bare ETH_3 element with one that carries parameters. Without portFreq the 1G
// rule applies, as the 0xB and 0xC cases show.
std::string portParameters(const std::string& attributes) {
    return "<PORT portName=\"ETH_3\" portType=\"ETH\" portPhyNum=\"0x3\"><PORT_PARAMETERS " + attributes +
           "/></PORT>";
}

std::string afdxParameters(const std::string& attributes) {
    return "<A664P7_PARAMETERS " + attributes + "/>";
}

std::string tsnControls(const std::string& first, const std::string& second) {
    return "<TSN_ADMIN_CONTROL " + first + "/><TSN_ADMIN_CONTROL " + second + "/>";
}

// The report is compared exactly, so its spacing and wording must be kept as they are.
const std::string IFG_ERROR =
    readError("Incompatible parameters",
              "The port speed and minRXIFG must be coherent :  1G value must be equal or higher "
              "than 12\n  Other speeds : value be equal or higher than 4");
// Each size must be 8 to 511 and the two must add up to no more than 512.
const std::string BUFFER_ERROR =
    readError("Priority buffer size error",
              "Lowprioritybuffer size or highprioritybuffer size too high or too low, each value "
              "must be between 8 and 511 and their sum can't be more than 512");

} // namespace

// Worked limits: at 1G minRXIFG 0xB fails and 0xC passes, at 100M 0x3 fails and 0x4 passes, and at
// 10M 0 passes. Buffers: 0x1F8 + 0x9 = 504 + 9 = 513 fails, a high size of 7 fails, and a low size
// of 0x200 = 512 fails. A high size alone is added to the default low size of 8, so 0x1F9 gives
// 505 + 8 = 513 and fails, while 0x1F8 gives 512 and passes.
TEST(PortReader, PortChecks) {
    // A cyclic CAN port needs both cycleTime and maxNbFrame to be nonzero. A maxNbFrame of 0x6B =
    // 107 exceeds 106. For TSN, the slot must not exceed 0x3F (0x40 = 64 fails), and 0x10000 is
    // reported as out of range instead of being taken as slot 0. Commenting out the whole TSN
    // parameter block gives the same missing-slot-0 report as a schedule without slot 0. Each gate
    // string needs exactly eight letters from o, O, c and C.
    expectReports({
        {"minRXIFG 0xB at 1G", {{RACK_ETH_PORT, portParameters("minRXIFG=\"0xB\"")}}, IFG_ERROR},
        {"minRXIFG 0xC at 1G", {{RACK_ETH_PORT, portParameters("minRXIFG=\"0xC\"")}}, ""},
        {"minRXIFG 0x3 at 100M",
         {{RACK_ETH_PORT, portParameters("portFreq=\"100M\" minRXIFG=\"0x3\"")}},
         IFG_ERROR},
        {"minRXIFG 0x4 at 100M", {{RACK_ETH_PORT, portParameters("portFreq=\"100M\" minRXIFG=\"0x4\"")}}, ""},
        {"minRXIFG 0 at 10M", {{RACK_ETH_PORT, portParameters("portFreq=\"10M\" minRXIFG=\"0x0\"")}}, ""},
        {"unknown speed", {{RACK_ETH_PORT, portParameters("portFreq=\"2G\"")}}, "unexpected speed value"},
        {"backbone in lower case",
         {{"isBackbone=\"Yes\"", "isBackbone=\"yes\""}},
         "unexpected On/Off  value"},
        {"ptpActive neither On nor Off",
         {{"portName=\"ETH_3\"", "portName=\"ETH_3\" ptpActive=\"Yes\""}},
         "unexpected On/Off  value"},
        {"PCI timer of 3 ms",
         {{"timer1Period=\"8\"", "timer1Period=\"3\""}},
         "Error - Unauthorized value for PCI timer"},
        {"buffer sizes adding up to 513",
         {{AFDX_PARAMETERS,
           afdxParameters("highPriorityBufferSize=\"0x1F8\" lowPriorityBufferSize=\"0x9\"")}},
         BUFFER_ERROR},
        {"high buffer of 7",
         {{AFDX_PARAMETERS, afdxParameters("highPriorityBufferSize=\"0x7\" lowPriorityBufferSize=\"0x8\"")}},
         BUFFER_ERROR},
        {"low buffer alone above 511",
         {{AFDX_PARAMETERS, afdxParameters("lowPriorityBufferSize=\"0x200\"")}},
         BUFFER_ERROR},
        {"high buffer alone at 505",
         {{AFDX_PARAMETERS, afdxParameters("highPriorityBufferSize=\"0x1F9\"")}},
         BUFFER_ERROR},
        {"high buffer alone at 504",
         {{AFDX_PARAMETERS, afdxParameters("highPriorityBufferSize=\"0x1F8\"")}},
         ""},
        {"interface 3",
         {{AFDX_PARAMETERS, afdxParameters("interFaceId=\"0x3\"")}},
         readError("AFDX initialisation", "Interface id must be 1 or 2 only")},
        {"cyclic CAN port without cycle time",
         {{CAN_PARAMETERS, "cycleTime=\"0x0\" maxNbFrame=\"0x6A\" cyclicMode=\"Yes\""}},
         readError(
             "Incompatible parameters",
             "A CAN port (ARINC825) can't be in cyclic mode and have a cycleTime = 0 or a maxNbFrame = 0")},
        {"acyclic CAN port without cycle time",
         {{CAN_PARAMETERS, "cycleTime=\"0x0\" maxNbFrame=\"0x6A\" cyclicMode=\"No\""}},
         ""},
        {"107 CAN frames",
         {{CAN_PARAMETERS, "cycleTime=\"0xA\" maxNbFrame=\"0x6B\" cyclicMode=\"Yes\""}},
         readError("Wrong parameters value", "MaxNbFrame can't be > 106")},
        {"unknown ARINC 429 mode",
         {{"mode=\"PERIODIC\"", "mode=\"BURST\""}},
         readError("Wrong parameters value", "Wrong ARINC429 mode")},
        {"unknown ARINC 429 rate",
         {{A429_RATES, "txDataRate=\"highSpeed\" rxDataRate=\"midSpeed\""}},
         "Wrong ARINC429 data rate, must be highSpeed or lowSpeed"},
        {"unknown ARINC 429 bit 32 usage",
         {{A429_USAGES, "txBit32Usage=\"label\" rxBit32Usage=\"data\""}},
         "Wrong ARINC429 32nd bit usage, must be data or parity"},
        {"unknown ARINC 429 parity",
         {{A429_PARITIES, "txParity=\"odd\" rxParity=\"none\""}},
         "Wrong ARINC429 parity, must be odd or even"},
        {"ARINC 429 parameters without mode",
         {{"mode=\"PERIODIC\"", ""}},
         readError("Wrong parameters value", "Wrong ARINC429 mode")},
        {"TSN schedule without slot 0",
         {{TSN_CONTROLS, tsnControls("slot=\"0x2\" slotDuration=\"0x1\" perTraficGate=\"OOOOOOOO\"",
                                     "slot=\"0x1\" slotDuration=\"0x1\" perTraficGate=\"OOOOOOOO\"")}},
         "There is no slot=\"0x0\" in the adminControlList - slot 0 missing."},
        {"TSN port without schedule",
         {{"<TSN_PORT_PARAMETERS", "<!--"}, {"</TSN_PORT_PARAMETERS>", "-->"}},
         "There is no slot=\"0x0\" in the adminControlList - slot 0 missing."},
        {"TSN slot twice",
         {{TSN_CONTROLS, tsnControls("slot=\"0x1\" slotDuration=\"0x1\" perTraficGate=\"OOOOOOOO\"",
                                     "slot=\"0x1\" slotDuration=\"0x1\" perTraficGate=\"OOOOOOOO\"")}},
         "Priority for adminControlList must be unique id repeated:1"},
        {"TSN slot 0x40",
         {{TSN_CONTROLS, tsnControls("slot=\"0x0\" slotDuration=\"0x1\" perTraficGate=\"OOOOOOOO\"",
                                     "slot=\"0x40\" slotDuration=\"0x1\" perTraficGate=\"OOOOOOOO\"")}},
         "Slot must be =< 0x3F"},
        {"TSN slot wrapping to 0",
         {{TSN_CONTROLS, tsnControls("slot=\"0x10000\" slotDuration=\"0x1\" perTraficGate=\"OOOOOOOO\"",
                                     "slot=\"0x1\" slotDuration=\"0x1\" perTraficGate=\"OOOOOOOO\"")}},
         "Slot must be =< 0x3F"},
        {"TSN gate of seven letters",
         {{"perTraficGate=\"OOOOCCCC\"", "perTraficGate=\"OOCCOCO\""}},
         "perTraficGate size different from 8."},
        {"TSN gate without letters",
         {{"perTraficGate=\"OOOOCCCC\"", ""}},
         "perTraficGate size different from 8."},
        {"TSN gate letter X",
         {{"perTraficGate=\"OOOOCCCC\"", "perTraficGate=\"OOOOCCCX\""}},
         "A traficGate must be 'o', 'O', 'c' or 'C'"},
    });
}

// These base bench values are checked first: HOST1's PCI_0 has timer 0 enabled and timer 1 at 8
// ms, and its KOR_1 runs at 1G with minRXIFG 0xC and PTP off.
TEST(PortReader, BaseMembers) {
    const auto system = readBench(baseBench());
    const mwr::Port& pci = findPort(*system, "HOST1", "PCI_1", "PCI_0");
    EXPECT_EQ(pci.type, mwr::e_port_type::PCI);
    EXPECT_TRUE(pci.timer0Enabled);
    EXPECT_EQ(pci.timerPeriod[1], 8);
    const mwr::Port& korvan = findPort(*system, "HOST1", "PCI_1", "KOR_1");
    EXPECT_EQ(korvan.phyNum, 1);
    EXPECT_EQ(korvan.minRxIfg, 0xC);
    EXPECT_EQ(korvan.speed, mwr::PortSpeed::SPEED_1G);
    EXPECT_FALSE(korvan.ptpActive);
    // Only the opening tag and parameter line are replaced, so the rest of the port element stays
    // valid.
    const auto withParameters = readBench(
        replaceOnce(baseBench(), RACK_PORT_1,
                    "<PORT portName=\"KOR_1\" portType=\"KORVAN\" portPhyNum=\"0x1\" ptpActive=\"On\">\n"
                    "<PORT_PARAMETERS isBackbone=\"Yes\" statusReportMonitor=\"On\" "
                    "portMSBMask=\"0x80000000\" portLSBMask=\"0x3\"/>"));
    const mwr::Port& rack = findPort(*withParameters, "RACK1", "LS_1", "KOR_1");
    EXPECT_TRUE(rack.ptpActive);
    EXPECT_TRUE(rack.isBackbone);
    EXPECT_TRUE(rack.statusReportMonitor);
    // Masks are read as hexadecimal: 0x80000000 fills the top bit of 32, and 0x3 gives 3.
    EXPECT_EQ(rack.msbMask, 0x80000000u);
    EXPECT_EQ(rack.lsbMask, 3u);
}

// The card's port list comes out in ascending phyNum, 0 to 3.
TEST(PortReader, PortsOfOneCardAreSortedByNumber) {
    const auto system = readBench(baseBench());
    const mwr::Card& card = *system->findEquipment("SWITCH1")->findCard("BS_1");
    std::vector<uint16_t> numbers;
    for (const auto& port : card.ports) {
        numbers.push_back(port->phyNum);
    }
    EXPECT_EQ(numbers, (std::vector<uint16_t>{0, 1, 2, 3}));
}

TEST(PortReader, LongPortNameIsAcceptedWithAWarning) {
    // The new name has 14 characters, two more than the 12 the warning allows.
    const std::string document =
        replaceOnce(baseBench(), "<PORT portName=\"KOR_3\"", "<PORT portName=\"KOR_3_ABCDEFGH\"");
    // Capture must begin before the read, because the warning goes to stdout while the document is
    // read.
    testing::internal::CaptureStdout();
    mwr::RunContext verbose;
    // With the log level raised to 1, the reader prints the warning that is checked below.
    verbose.log.d_ll = 1;
    // An empty failure means the read succeeded: a long name warns but does not stop the read.
    std::string failure = readFailure(document, mwr::TypeSystem::RAM, &verbose);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failure, "");
    EXPECT_NE(output.find("Warning : the port name KOR_3_ABCDEFGH is exceeding 12 characters, it will be "
                          "truncated in the ktb\n"),
              std::string::npos);
}

TEST(PortReader, AfdxParameters) {
    struct Case {
        const char* name;
        std::string element;
        int16_t maxDelay;
        uint32_t high;
        uint32_t low;
        uint8_t networkId;
        uint8_t interFaceId;
    };
    // With no element the defaults are maxDelay 0, high 500, low 8, networkId 1 and interface 0.
    // An empty element gives maxDelay -1 and high 504, low still 8. maxDelay 0xFFFF is read as -1,
    // the same as an empty element.
    const std::vector<Case> cases = {
        {"no parameter element", "", 0, 500, 8, 1, 0},
        {"empty parameter element", "<A664P7_PARAMETERS/>", -1, 504, 8, 1, 0},
        {"all given",
         afdxParameters("maxDelay=\"0x20\" highPriorityBufferSize=\"0x100\" lowPriorityBufferSize=\"0x100\" "
                        "networkId=\"0x3\" interFaceId=\"0x2\" sideId=\"0x1\" locationId=\"0x4\""),
         0x20, 0x100, 0x100, 3, 2},
        {"max delay 0xFFFF", afdxParameters("maxDelay=\"0xFFFF\""), -1, 504, 8, 1, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case's element replaces the whole AFDX element; an empty string removes it.
        const auto system = readBench(replaceOnce(baseBench(), AFDX_PARAMETERS, test.element));
        // A reference dynamic_cast throws std::bad_cast if AFDX_2 was not built as an AfdxPort,
        // which fails the test.
        const auto& port = dynamic_cast<const mwr::AfdxPort&>(findPort(*system, "RACK1", "LS_1", "AFDX_2"));
        EXPECT_EQ(port.maxDelay, test.maxDelay);
        EXPECT_EQ(port.highPriorityBufferSize, test.high);
        EXPECT_EQ(port.lowPriorityBufferSize, test.low);
        EXPECT_EQ(port.networkId, test.networkId);
        EXPECT_EQ(port.interFaceId, test.interFaceId);
    }
}

TEST(PortReader, Arinc825Parameters) {
    struct Case {
        const char* name;
        std::string dataRate;
        uint8_t expected;
    };
    // The rate text maps to a code: "83.33Kb" gives 4, and both an absent rate and an unknown one
    // like "2Mb" leave the default 5.
    for (const Case& test : std::vector<Case>{{"given", "dataRate=\"83.33Kb\"", 4},
                                              {"absent", "", 5},
                                              {"unknown text leaves the default", "dataRate=\"2Mb\"", 5}}) {
        SCOPED_TRACE(test.name);
        // The other CAN members below come from the unchanged base bench, so they must not vary
        // with the rate.
        const auto system = readBench(replaceOnce(baseBench(), "dataRate=\"500Kb\"", test.dataRate));
        const auto& port =
            dynamic_cast<const mwr::Arinc825Port&>(findPort(*system, "RACK1", "LS_1", "CAN_8"));
        EXPECT_EQ(port.dataRate, test.expected);
        EXPECT_EQ(port.producerId, 0x40);
        EXPECT_EQ(port.maxNbFrame, 0x6A);
        EXPECT_EQ(port.clockDivider, 7);
        EXPECT_TRUE(port.cyclicMode);
        EXPECT_TRUE(port.clockActivated);
        EXPECT_FALSE(port.acceptanceFilterMode);
    }
}

TEST(PortReader, Arinc429Parameters) {
    // maxNbFrame 0xFF is read as 0x7F (255 becomes 127), and mode GAP gives 4.
    const auto system = readBench(
        replaceOnce(baseBench(), "maxNbFrame=\"0x4\" mode=\"PERIODIC\"", "maxNbFrame=\"0xFF\" mode=\"GAP\""));
    const auto& port = dynamic_cast<const mwr::Arinc429Port&>(findPort(*system, "RACK1", "LS_1", "A429_9"));
    EXPECT_EQ(port.producerId, 0x50);
    EXPECT_EQ(port.maxNbFrame, 0x7F);
    EXPECT_EQ(port.mode, 4);
    // Codes from the base bench attributes: highSpeed gives 0 and lowSpeed 1, bit 32 used for
    // parity gives 1 and for data 0, odd parity gives 0 and even 1.
    EXPECT_EQ(port.txDataRate, 0);
    EXPECT_EQ(port.rxDataRate, 1);
    EXPECT_EQ(port.txBit32Usage, 1);
    EXPECT_EQ(port.rxBit32Usage, 0);
    EXPECT_EQ(port.txParity, 0);
    EXPECT_EQ(port.rxParity, 1);
    EXPECT_FALSE(port.sdiBit9);
    EXPECT_TRUE(port.sdiBit10);
}

TEST(PortReader, TsnSchedule) {
    // A 48-bit base time checks that the seconds value is not truncated to 32 bits.
    const auto system = readBench(
        replaceOnce(baseBench(), "adminBaseTimeSec=\"0x0\"", "adminBaseTimeSec=\"0xFEDCBA987654\""));
    const auto& port = dynamic_cast<const mwr::TsnPort&>(findPort(*system, "RACK1", "LS_1", "TSN_4"));
    EXPECT_EQ(port.adminBaseTimeSec, 0xFEDCBA987654u);
    // The cycle time 0xF4240 is 1000000 ns, and each slot lasts 0x7A120 = 500000 ns.
    EXPECT_EQ(port.adminCycleTimeNs, 0xF4240u);
    ASSERT_EQ(port.adminControlList.size(), 2u);
    EXPECT_EQ(port.adminControlList[1]->slot, 1);
    EXPECT_EQ(port.adminControlList[1]->slotDuration, 0x7A120u);
    // "OOOOCCCC" opens gates 7 to 4; "ccccoooo" opens gates 3 to 0.
    EXPECT_EQ(port.adminControlList[0]->gateOpen,
              (std::array<bool, 8>{false, false, false, false, true, true, true, true}));
    EXPECT_EQ(port.adminControlList[1]->gateOpen,
              (std::array<bool, 8>{true, true, true, true, false, false, false, false}));
}

TEST(PortReader, DiscretFiberChannelAndMil1553Parameters) {
    // A 48-bit cycle length checks that cycleLength holds the value whole.
    const auto system =
        readBench(replaceOnce(baseBench(), "cycleLength=\"0x0\"", "cycleLength=\"0x123456789ABC\""));
    const auto& discret = dynamic_cast<const mwr::DiscretPort&>(findPort(*system, "RACK1", "LS_1", "DIS_5"));
    EXPECT_EQ(discret.cycleLength, 0x123456789ABCu);
    EXPECT_EQ(discret.eventDataMaskIn, 1);
    EXPECT_EQ(discret.cyclicDataMaskOut, 8);
    EXPECT_EQ(discret.nbBuffer, 3);
    EXPECT_EQ(discret.producerId, 0x20);
    EXPECT_FALSE(discret.discretDirectionActivated);
    // The FC_6 and MIL_7 values come straight from the base bench, unedited.
    const auto& fiber =
        dynamic_cast<const mwr::FiberChannelPort&>(findPort(*system, "RACK1", "LS_1", "FC_6"));
    EXPECT_EQ(fiber.maxFrameLength, 0x800u);
    EXPECT_EQ(fiber.ipConfiguration, 0x29E);
    EXPECT_EQ(fiber.initializationTimerValue, 0x10u);
    EXPECT_EQ(fiber.eventTimeoutValue, 0x20u);
    const auto& mil = dynamic_cast<const mwr::MIL1553Port&>(findPort(*system, "RACK1", "LS_1", "MIL_7"));
    EXPECT_EQ(mil.prodId, 0x30);
    EXPECT_EQ(mil.sequenceNumber, 1);
    EXPECT_EQ(mil.clockCycle, 0x100u);
}
