// Glue of partitioned applications: the application's korvanLib.h and partition.xml, and the
// driver files of the card that hosts them.
#include "app_fixture.h"

#include "codegen/Generators.h"
#include "model/Card.h"

#include <gtest/gtest.h>

namespace codegentest {
namespace {

using namespace mwr;

// There is one handle per port, in port order. Each safeipc_lookup uses the fifth field of the
// port info, "port2_DEST" for 0x1001 and "port0_SOURCE" for 0x1002. A third field of 0 gives a
// receive function and 1 gives a send function, each named by the id in hex. Functions are joined
// by "}int" with no newline, and the text ends without one.
const char* const APEX_LIB = "/* HANDLE FOR 1001*/\n"
                             "SAFEIPC_HANDLE handle0;\n"
                             "/* HANDLE FOR 1002*/\n"
                             "SAFEIPC_HANDLE handle1;\n"
                             "int initApex(void){\n"
                             "\tsafeipc_init();\n"
                             "\tsafeipc_lookup(\"port2_DEST\", (SAFEIPC_HANDLE*)&handle0, NULL);\n"
                             "\tsafeipc_lookup(\"port0_SOURCE\", (SAFEIPC_HANDLE*)&handle1, NULL);\n"
                             "\treturn (handle0 && handle1);\n"
                             "}\n"
                             "int apexReceive1001(char* buffer, int* size){\n"
                             "\treturn safeipc_receive(handle0, buffer, size, NULL, 0);\n"
                             "}int apexSend1002(char* buffer, int size){\n"
                             "\treturn safeipc_send(handle1, buffer, size, NULL, 0);\n"
                             "}";

// The receive port becomes a DESTINATION queuing port and the send port a SOURCE one with WhenFull
// DISCARD, both under their fifth-field names. The limits of 20 messages of 1518 bytes are written
// as is, whatever the 64 given in the port info.
const char* const APEX_PARTITION =
    "\t\t<QueuingPort Name=\"port2_DEST\" Direction=\"DESTINATION\"\n"
    "\t\t\tFlowControl=\"POLL\" MaxNbMessage=\"20\" MaxMessageSize=\"1518\" />\n"
    "\t\t<QueuingPort Name=\"port0_SOURCE\" Direction=\"SOURCE\"\n"
    "\t\t\tFlowControl=\"POLL\" WhenFull=\"DISCARD\" MaxNbMessage=\"20\"\n"
    "\t\t\tMaxMessageSize=\"1518\" />\n";

Application apexApplication() {
    Application app("APX", "vxworksApex", "0x0", Application::PCI);
    // Fields are id, size, kind (0 receives, 1 sends), card-side port name and application-side
    // port name.
    app.apexAppInfos = {{0x1001, 64, 0, "port2_SOURCE", "port2_DEST"},
                        {0x1002, 64, 1, "port0_DEST", "port0_SOURCE"}};
    return app;
}

TEST(PartitionGlue, ApexApplicationGetsOneHandlePerPort) {
    const Application app = apexApplication();
    EXPECT_EQ(apexKorvanLibText(app), APEX_LIB);
    EXPECT_EQ(apexPartitionText(app), APEX_PARTITION);
}

TEST(PartitionGlue, DeviceFileApplicationNumbersInHexadecimal) {
    Application app("IOS", "vxworksIos", "0x0", Application::PCI);
    // Twelve ports with ids 0x1001 to 0x100c, all receiving except the last one. The fourth field
    // equals k, so the ports with k of 10 and 11 get device indexes written as one hex digit: fda
    // and fdb, and "/dev/korvana".
    for (uint16_t k = 0; k < 12; ++k)
        app.iosAppInfos.push_back({static_cast<uint16_t>(0x1001 + k), 64, k == 11 ? 1u : 0u,
                                   static_cast<uint16_t>(k == 10 ? 10 : k), 0});
    const std::string text = iosKorvanLibText(app);
    EXPECT_TRUE(hasLine(text, "\tfda = open(\"/dev/korvana\", O_RDWR);"));
    EXPECT_TRUE(hasLine(text, "/* HANDLE FOR 100c*/"));
    EXPECT_TRUE(hasLine(text, "int fdb;"));
    // Port 0x100b (index 10) reads through fda, and 0x100c (index 11) writes through fdb, so the
    // descriptor and device names follow the index in hex.
    EXPECT_NE(text.find("}int iosReceive100b(char* buffer, int size){\n\treturn read(fda, buffer, size);\n"
                        "}int iosSend100c(char* buffer, int size){\n\treturn write(fdb, buffer, size);\n}"),
              std::string::npos);
    // The text ends on the last function's closing brace with no newline.
    EXPECT_EQ(text.back(), '}');
}

TEST(PartitionGlue, ApplicationWithoutPortsGetsOnlyItsInitFunction) {
    const Application apex("APX", "vxworksApex", "0x0", Application::PCI);
    const Application ios("IOS", "vxworksIos", "0x0", Application::PCI);
    // With no ports, only each application's init function is left, and the APEX partition text is
    // empty.
    EXPECT_EQ(apexKorvanLibText(apex), "int initApex(void){\n\tsafeipc_init();\n\treturn ();\n}\n");
    EXPECT_EQ(iosKorvanLibText(ios), "int initIos(void){\n\treturn ();\n}\n");
    EXPECT_EQ(apexPartitionText(apex), "");
}

// One device-file application with an input (port index 0) and an output (port index 1),
// and an APEX application, on one card whose counters were set by the port numbering.
struct PartitionedCard {
    Card card{"P1", "KorvanPCI", 0};
    Application ios{"IOS", "vxworksIos", "0x0", Application::PCI};
    Application apex = apexApplication();

    PartitionedCard() {
        // 0x1003 is an input on device index 0, and 0x1004 is an output on device index 1.
        ios.iosAppInfos = {{0x1003, 128, 0, 0, 0}, {0x1004, 128, 1, 1, 0}};
        card.applications = {&ios, &apex};
        // Counters that the port numbering would otherwise set: two device ports in all, one
        // device input, one device output, and one APEX port in each direction.
        card.appPortIndex = 2;
        card.appInputCount = 1;
        card.appOutputCount = 1;
        card.apexInputNum = 1;
        card.apexOutputNum = 1;
    }
};

TEST(CardDriverFiles, DeviceFunctionsInDeviceOrder) {
    PartitionedCard bench;
    // NB_IN and NB_OUT follow the device input and output counts. The driver number array is sized
    // 2.
    EXPECT_EQ(korvanParts1Text(bench.card), "#define NB_IN 1\n#define NB_OUT 1\n#define NB_APP 2\n"
                                            "t_korvan_queue queueIn[1];\nt_korvan_queue queueOut[1];\n"
                                            "LOCAL int korvanIosDrvNum[2];\n");
    const std::string text = korvanParts2Text(bench.card);
    std::vector<std::string> functions;
    // Collects function headers: lines not indented with a tab, holding "(" and ending with "{",
    // trimmed to the text before "(".
    for (const std::string& line : splitLines(text))
        if (line.find("(") != std::string::npos && line.back() == '{' && line[0] != '\t')
            functions.push_back(line.substr(0, line.find('(')));
    // Each device port gets its read or write, its transfer function, then open and close. The
    // output's transfer is numbered by output count (0), while open and close are numbered by
    // device index (1). The driver init and init_struct come last.
    EXPECT_EQ(functions, (std::vector<std::string>{"ssize_t korvanIosRead0", "int korvanPciToIos0",
                                                   "void* korvanIosOpen0", "int korvanIosClose0",
                                                   "ssize_t korvanIosWrite1", "int korvanLastIosToPci0",
                                                   "void* korvanIosOpen1", "int korvanIosClose1",
                                                   "STATUS korvanIosInit", "void init_struct"}));
    EXPECT_TRUE(hasLine(text, "\tif(iosInit(2, 2, \"/dev/null\") != OK)"));
    EXPECT_TRUE(hasLine(text, "\tsizeListSend = 2;"));
    EXPECT_TRUE(hasLine(text, "\tsizeListReceive =2;"));
    // The send list holds the device input's transfer function first, then the APEX input by its
    // card-side name "port2_SOURCE". The APEX entry of the receive list has a NULL handle.
    EXPECT_TRUE(hasLine(text, "\tlistSend[0].f=korvanPciToIos0;"));
    EXPECT_TRUE(hasLine(text, "\tlistSend[1].name=\"port2_SOURCE\";"));
    EXPECT_TRUE(hasLine(text, "\tlistReceive[1].handle=NULL;"));
    // The driver text ends with a blank line and then the closing brace, with no newline after it.
    EXPECT_EQ(text.substr(text.size() - 3), "\n\n}");
}

TEST(CardDriverFiles, DeviceNameMatchesTheApplicationsInHexadecimal) {
    Card card("P1", "KorvanPCI", 0);
    Application ios("IOS", "vxworksIos", "0x0", Application::PCI);
    // Device index 10 gives "/dev/korvana" on both the driver side and the application side, so
    // both open the same device.
    ios.iosAppInfos = {{0x1003, 128, 0, 10, 0}};
    card.applications = {&ios};
    EXPECT_TRUE(hasLine(korvanParts2Text(card),
                        "\tif ((korvanIosDrvNum[10] == KORVAN_ERROR) || (KORVAN_ERROR == iosDevAdd "
                        "(&(mydev10), \"/dev/korvana\", korvanIosDrvNum[10]))) { "));
    EXPECT_TRUE(hasLine(iosKorvanLibText(ios), "\tfd0 = open(\"/dev/korvana\", O_RDWR);"));
}

// With only an APEX application there is no device port: iosInit gets zeros and no driver is
// installed.
TEST(CardDriverFiles, ApexOnlyCardHasNoDriverButPollListsAndChannels) {
    Card card("P1", "KorvanPCI", 0);
    Application apex = apexApplication();
    card.applications = {&apex};
    card.apexInputNum = 1;
    card.apexOutputNum = 1;
    const std::string text = korvanParts2Text(card);
    EXPECT_TRUE(hasLine(text, "\tif(iosInit(0, 0, \"/dev/null\") != OK)"));
    EXPECT_EQ(text.find("iosDrvInstall"), std::string::npos);
    // The card side names its ports by the fourth field ("port2_SOURCE", "port0_DEST"), while the
    // application side uses the fifth. Ids print in decimal, so 0x1001 becomes 4097.
    EXPECT_TRUE(hasLine(text, "\tlistSend[0].id=4097;"));
    EXPECT_TRUE(hasLine(text, "\tlistReceive[0].name=\"port0_DEST\";"));
    EXPECT_EQ(cardPartitionText(card),
              "\t\t<QueuingPort Name=\"port2_SOURCE\" Direction=\"SOURCE\"\n"
              "\t\t\tFlowControl=\"POLL\" WhenFull=\"DISCARD\" MaxNbMessage=\"20\"\n"
              "\t\t\tMaxMessageSize=\"1518\" />\n"
              "\t\t<QueuingPort Name=\"port0_DEST\" Direction=\"DESTINATION\"\n"
              "\t\t\tFlowControl=\"POLL\" MaxNbMessage=\"20\" MaxMessageSize=\"1518\" />\n");
    // Each channel joins the card-side port and the application-side port. The driver partition is
    // the Source for the receive port and the Destination for the send port, and the other
    // partition is left as a placeholder name.
    EXPECT_EQ(cardMosText(card), "<Channel RegionNameRef=\"RAM\" Transport=\"MODULE\">\n"
                                 "   \t\t<Source PartitionNameRef=\"PARTITIONDRIVERHERE\"\n"
                                 "   \t\t\tPortNameRef=\"port2_SOURCE\" />\n"
                                 "   \t\t<Destination PartitionNameRef=\"PARTITIONDESTHERE\"\n"
                                 "   \t\t\tPortNameRef=\"port2_DEST\" />\n"
                                 "   \t</Channel>\n"
                                 "<Channel RegionNameRef=\"RAM\" Transport=\"MODULE\">\n"
                                 "   \t\t<Source PartitionNameRef=\"PARTITIONSOURCEHERE\"\n"
                                 "   \t\t\tPortNameRef=\"port0_SOURCE\" />\n"
                                 "   \t\t<Destination PartitionNameRef=\"PARTITIONDRIVERHERE\"\n"
                                 "   \t\t\tPortNameRef=\"port0_DEST\" />\n"
                                 "   \t</Channel>\n");
}

} // namespace
} // namespace codegentest
