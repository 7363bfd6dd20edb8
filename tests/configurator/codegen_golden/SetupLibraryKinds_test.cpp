// Every kind of application message gives setup sources that build: one small bench per
// route kind, read method, depth and write method is configured by korvan_meshwright, and
// the setup library of its application is built with its own generated Makefile. A polled
// input of depth 0 has no slot to read into and is refused before anything is written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The configurator is run from the build tree as a separate process, so its exit status and
// printed messages can be checked.
const fs::path SOURCE = fs::path(KORVAN_SOURCE_DIR);
const fs::path PROGRAM = fs::path(KORVAN_BINARY_DIR) / "configurator/korvan_meshwright";

// The example bench's cabling, an external Ethernet equipment on the host's card, and one
// application on the host. ROUTES is replaced by the routes of a case.
const char* const BENCH_TEMPLATE = R"(<?xml version="1.0" encoding="UTF-8"?>
<KORVAN_CONFIGURATION>
  <PHYSICAL_ARCHITECTURE>
    <EQUIPMENTS_LIST>
      <EQUIPMENT eqpName="HOST1" eqpType="host" eqpPhyNum="0x1">
        <CARDS_LIST>
          <CARD cardName="PCI_1" cardType="KorvanPCI" cardPhyNum="0x0">
            <PORTS_LIST>
              <PORT portName="PCI_0" portType="PCI" portPhyNum="0x0"/>
              <PORT portName="KOR_1" portType="KORVAN" portPhyNum="0x1"/>
              <PORT portName="AFDX_2" portType="A664P7" portPhyNum="0x2"/>
              <PORT portName="ETH_3" portType="ETH" portPhyNum="0x3"/>
            </PORTS_LIST>
          </CARD>
        </CARDS_LIST>
      </EQUIPMENT>
      <EQUIPMENT eqpName="AVIONICS" eqpType="host" eqpPhyNum="0x5">
        <CARDS_LIST>
          <CARD cardName="ADC" cardType="Extern" cardPhyNum="0x0">
            <PORTS_LIST>
              <PORT portName="AFDX_A" portType="A664P7" portPhyNum="0x0"/>
              <PORT portName="ETH_B" portType="ETH" portPhyNum="0x1"/>
            </PORTS_LIST>
          </CARD>
        </CARDS_LIST>
      </EQUIPMENT>
    </EQUIPMENTS_LIST>
    <PORTS_LINKS_LIST>
      <PORTS_LINK portName1="AVIONICS.ADC.AFDX_A" portName2="HOST1.PCI_1.AFDX_2"/>
      <PORTS_LINK portName1="AVIONICS.ADC.ETH_B" portName2="HOST1.PCI_1.ETH_3"/>
    </PORTS_LINKS_LIST>
  </PHYSICAL_ARCHITECTURE>
  <LOGICAL_ARCHITECTURE>
    <APPLICATIONS_LIST>
      <APPLICATION appName="APP1" hostCard="HOST1.PCI_1" appType="lynkwrApp" appPeriod="0x10" timerType="PCI"/>
    </APPLICATIONS_LIST>
    <TRAFFIC_ROUTES_LIST>
@ROUTES@    </TRAFFIC_ROUTES_LIST>
  </LOGICAL_ARCHITECTURE>
</KORVAN_CONFIGURATION>
)";

// Each field is copied as text into the bench XML, so depth is written in hex, as in "0x3".
struct MessageCase {
    const char* kind;    // KORVAN, A664P7 or ETH
    const char* typeIn;  // POLLING or ONE_READING
    const char* depth;   // nbBufferApp
    const char* typeOut; // SAMPLING or QUEUEING
};

// Each route carries one message of payload 0x40; only the read method, write method and depth
// change between cases.
std::string messageElement(const MessageCase& c, const std::string& name) {
    return std::string("        <MESSAGE_LIST><MESSAGE dataName=\"") + name +
           "\" payloadSize=\"0x40\" typeIn=\"" + c.typeIn + "\" typeOut=\"" + c.typeOut +
           "\" nbBufferApp=\"" + c.depth + "\"/></MESSAGE_LIST>\n";
}

std::string kindParameters(const std::string& kind, int number) {
    const std::string n = std::to_string(number);
    if (kind == "A664P7")
        return "        <DETERMINIST_PARAMETERS bag=\"0x8\" jitter=\"0x0\" lmax=\"0x100\" lmin=\"0x40\"/>\n"
               "        <A664P7_PARAMETERS vlNum=\"0x1" +
               n + "\" priority=\"0x0\" ip_src=\"10.1.2." + n + "\" ip_dst=\"224.224.0.1" + n +
               "\" udp_src=\"0x100" + n + "\" udp_dst=\"0x101" + n + "\"/>\n";
    if (kind == "ETH")
        return "        <ETH_PARAMETERS mac_src=\"02:00:00:00:01:0" + n + "\" mac_dst=\"02:00:00:00:02:0" +
               n + "\" ip_src=\"10.1.1." + n + "\" ip_dst=\"10.1.2." + n +
               "\" udp_support=\"Yes\" isDeterminist=\"No\"/>\n";
    return "";
}

std::string route(const MessageCase& c, const std::string& transmitter, const std::string& receiver,
                  bool produced, bool consumed, const std::string& message, int number) {
    // produced adds APP1 as the producer and consumed adds it as the consumer. A route can be
    // produced, consumed or both, as the KORVAN loop is.
    std::string text = std::string("      <TRAFFIC_ROUTE type=\"") + c.kind +
                       "\" storageMethod=\"queue2queue\" frameSize=\"0x100\" nbBuffers=\"0x4\""
                       " transmitterPortName=\"" +
                       transmitter + "\"" + (produced ? " producerAppName=\"APP1\"" : "") + ">\n";
    text += messageElement(c, message);
    text += "        <RECEIVERS_PORTS_LIST><RECEIVER_PORT receiverPortName=\"" + receiver +
            "\"/></RECEIVERS_PORTS_LIST>\n";
    if (consumed)
        text += "        <CONSUMERS_APPLICATIONS_LIST><CONSUMER_APPLICATION consumerAppName=\"APP1\"/>"
                "</CONSUMERS_APPLICATIONS_LIST>\n";
    text += kindParameters(c.kind, number);
    return text + "      </TRAFFIC_ROUTE>\n";
}

// A korvan message goes from the application back to itself through its card; the other
// kinds come in from the external computer and go back out to it.
std::string benchOf(const MessageCase& c) {
    const std::string kind = c.kind;
    const std::string host = "HOST1.PCI_1.PCI_0";
    std::string routes;
    if (kind == "KORVAN") {
        // The single KORVAN route both starts and ends at the host's PCI port, and APP1 is both
        // producer and consumer.
        routes = route(c, host, host, true, true, "LOOP", 1);
    } else {
        const std::string external = kind == "ETH" ? "AVIONICS.ADC.ETH_B" : "AVIONICS.ADC.AFDX_A";
        // The two routes get numbers 1 and 2, so their VL, address and port parameters differ.
        routes = route(c, external, host, false, true, "IN_DATA", 1) +
                 route(c, host, external, true, false, "OUT_DATA", 2);
    }
    std::string bench = BENCH_TEMPLATE;
    // 8 is the length of "@ROUTES@". The routes end in a newline, so the closing list tag that
    // follows the placeholder starts its own line.
    bench.replace(bench.find("@ROUTES@"), 8, routes);
    return bench;
}

struct CommandRun {
    int status;
    std::string output; // standard output and standard error
};

// Output goes to a file in the case folder, which is read and then deleted. The status is -1 when
// the command did not exit normally, for example when it was killed by a signal.
CommandRun runIn(const fs::path& folder, const std::string& command) {
    const std::string line = "cd '" + folder.string() + "' && " + command + " >output.txt 2>&1";
    const int raw = std::system(line.c_str());
    std::ifstream in(folder / "output.txt");
    std::ostringstream text;
    text << in.rdbuf();
    fs::remove(folder / "output.txt");
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

CommandRun configure(const fs::path& folder, const MessageCase& c) {
    std::ofstream(folder / "bench.xml") << benchOf(c);
    // The entry point is HOST1.PCI_1. The table goes to bench.ktb and the sources under src/, one
    // folder per application.
    return runIn(folder, "'" + PROGRAM.string() + "' -i bench.xml -e HOST1.PCI_1 -o bench.ktb -m src/");
}

std::string caseName(const MessageCase& c) {
    return std::string(c.kind) + " " + c.typeIn + " depth " + c.depth + " " + c.typeOut;
}

class SetupLibraryKinds : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps parallel runs apart. Removing the folder first
        // clears anything left by an earlier run with the same id.
        d_folder = fs::temp_directory_path() / ("mwr_setup_kinds_" + std::to_string(getpid()));
        fs::remove_all(d_folder);
    }
    void TearDown() override {
        // The folder is left in place after a failure, so the bench and sources of the last case
        // can be inspected.
        if (!HasFailure())
            fs::remove_all(d_folder);
    }
    // Every case starts from an empty folder. Without this, a src/ folder from an earlier case
    // could make the existence checks pass.
    fs::path fresh() {
        fs::remove_all(d_folder);
        fs::create_directories(d_folder);
        return d_folder;
    }
    fs::path d_folder;
};

TEST_F(SetupLibraryKinds, EveryMessageKindDepthAndMethodBuilds) {
    // Seven cases cover the three route kinds and both write methods. Depth 0 appears only with
    // ONE_READING, because a polled input of depth 0 is refused, as the next test shows.
    const std::vector<MessageCase> cases = {
        {"KORVAN", "POLLING", "0x3", "QUEUEING"},     {"KORVAN", "ONE_READING", "0x0", "SAMPLING"},
        {"KORVAN", "POLLING", "0x1", "SAMPLING"},     {"A664P7", "POLLING", "0x2", "SAMPLING"},
        {"A664P7", "ONE_READING", "0x0", "QUEUEING"}, {"ETH", "POLLING", "0x1", "QUEUEING"},
        {"ETH", "ONE_READING", "0x0", "SAMPLING"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(caseName(c));
        const fs::path folder = fresh();
        const CommandRun configured = configure(folder, c);
        // If configuration fails there is nothing to build, so the test stops at the first case
        // that fails.
        ASSERT_EQ(configured.status, 0) << configured.output;
        // make runs inside the case folder through runIn, so the relative src/APP1 path resolves
        // to the generated application.
        const std::string make = "make -s -C src/APP1 INCLUDE_PATH='" + (SOURCE / "include").string() +
                                 "' GCCDEFINES='-I" + (SOURCE / "include/korvan").string() + "'";
        const CommandRun built = runIn(folder, make);
        EXPECT_EQ(built.status, 0) << built.output;
        // The library is named after the application: APP1 gives libsetup_APP1.so.
        EXPECT_TRUE(fs::exists(folder / "src/APP1/libsetup_APP1.so")) << built.output;
    }
}

TEST_F(SetupLibraryKinds, APolledInputOfDepthZeroIsRefusedBeforeAnythingIsWritten) {
    const std::vector<MessageCase> cases = {
        {"KORVAN", "POLLING", "0x0", "SAMPLING"},
        {"A664P7", "POLLING", "0x0", "SAMPLING"},
        {"ETH", "POLLING", "0x0", "QUEUEING"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(caseName(c));
        const fs::path folder = fresh();
        const CommandRun configured = configure(folder, c);
        // The configurator must exit with status 254 for this refusal.
        EXPECT_EQ(configured.status, 254);
        const std::string message = std::string(c.kind) == "KORVAN" ? "LOOP" : "IN_DATA";
        EXPECT_EQ(configured.output, "Error - application APP1 : the message " + message +
                                         " is read POLLING with nbBufferApp=\"0x0\"; a polled message needs "
                                         "nbBufferApp of 0x1 or more\n"
                                         "  at bench.xml, line 35: application APP1\n");
        // Neither the table file nor the src folder may exist, so the refusal happens before any
        // output is written.
        EXPECT_FALSE(fs::exists(folder / "bench.ktb"));
        EXPECT_FALSE(fs::exists(folder / "src"));
    }
}

} // namespace
