// Broken benches: each error keeps its own text and is followed by one line that leads the
// user to the element to change, "  at FILE, line N: ELEMENT".
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cli;

namespace {

const std::string BENCH = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/error_places.xml";
const std::string CONSTRAINTS = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/constraints.xml";
const std::string ENTRY_ARGS = "-e HOST1.PCI_1";
const std::string POLICING_ARGS = "-c policing.pol -cc " + CONSTRAINTS;

struct BrokenBench {
    std::string name;
    // One text of the bench replaced by another on the same line, so lines stay where they are.
    std::string from;
    std::string to;
    std::string extraArguments;
    int status;
    std::string message;
    std::string context;
};

std::vector<std::string> splitArguments(const std::string& text) {
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// The fixture with `from` replaced by `to` (at its `occurrence`-th place), as bench.xml.
void writeBrokenBench(const TempFolder& folder, const BrokenBench& broken) {
    std::string bench = readFile(BENCH);
    if (!broken.from.empty()) {
        const size_t at = bench.find(broken.from);
        ASSERT_NE(at, std::string::npos) << broken.from;
        bench.replace(at, broken.from.size(), broken.to);
    }
    writeText(folder.file("bench.xml"), bench);
}

} // namespace

TEST(ErrorPlaces, EachErrorKeepsItsTextAndNamesTheFileTheLineAndTheElement) {
    const std::vector<BrokenBench> cases = {
        {"unknown receiver port", "HOST1.PCI_1.PCI_0\"/>", "HOST1.PCI_1.PCI_9\"/>", "", 254,
         "Error checkName no port found HOST1/PCI_1/PCI_9\n",
         "  at bench.xml, line 67: TRAFFIC_ROUTE #1 from CANBUS.DEV.CAN_0 to HOST1.PCI_1.PCI_9\n"},
        {"unknown card in a link", "portName2=\"SW1.BS_1.KOR_1\"", "portName2=\"SW1.BS_9.KOR_1\"", "", 254,
         "Error checkName no card found SW1/BS_9/KOR_1\n",
         "  at bench.xml, line 57: PORTS_LINK #1 between HOST1.PCI_1.KOR_1 and SW1.BS_9.KOR_1\n"},
        // Two switch-to-switch ports that are not backbone ports carry nothing.
        {"route with no path",
         "<PORT_PARAMETERS isBackbone=\"Yes\"/>\n              </PORT>\n              <PORT "
         "portName=\"CAN_2\"",
         "<PORT_PARAMETERS isBackbone=\"No\"/>\n              </PORT>\n              <PORT "
         "portName=\"CAN_2\"",
         "", 254, "ERROR - no path found for trafic route 4097\n",
         "  at bench.xml, line 67: TRAFFIC_ROUTE #1 from CANBUS.DEV.CAN_0 to HOST1.PCI_1.PCI_0\n"},
        {"application on a missing card", "hostCard=\"HOST1.PCI_1\"", "hostCard=\"HOST1.PCI_9\"", "", 254,
         "Error hostCard card not found\n",
         "  cause: hostCard=\"HOST1.PCI_9\" looks for the card HOST1.PCI_9, but the equipment HOST1 has no "
         "card "
         "PCI_9\n  at bench.xml, line 64: application APP1\n"},
        {"too many routes on a port", "cyclicMode=\"No\"", "cyclicMode=\"Yes\"", ENTRY_ARGS, 254,
         "There was an issue during the ktb generation :\n"
         "Too much routes for an ARINC825 port in cyclic mode\n",
         "  at bench.xml, line 39: port RACK1.LS_1.CAN_2, which carries 2 routes\n"},
        {"policing with two routes on a port", "", "", POLICING_ARGS, 254,
         "Error: More than one route can't calculate policing!\n",
         "  at bench.xml, line 23: port SW1.BS_1.KOR_1, which sends TRAFFIC_ROUTE #1, "
         "TRAFFIC_ROUTE #2\n"},
    };
    // A verbose run builds the three configurations one after the other, a quiet one side by
    // side: both report the same error.
    for (const BrokenBench& broken : cases) {
        for (const char* verbose : {"", "-V"}) {
            SCOPED_TRACE(broken.name + " " + verbose);
            TempFolder folder;
            writeBrokenBench(folder, broken);
            std::vector<std::string> arguments = {"-i", "bench.xml"};
            for (const std::string& argument : splitArguments(broken.extraArguments + " " + verbose))
                arguments.push_back(argument);
            const ProgramRun run = runMeshwright(arguments, folder.path());
            EXPECT_EQ(run.status, broken.status);
            EXPECT_EQ(run.err, broken.message + broken.context);
        }
    }
}

TEST(ErrorPlaces, TheUnbrokenBenchRunsClean) {
    TempFolder folder;
    writeBrokenBench(folder, {"unbroken", "", "", "", 0, "", ""});
    const ProgramRun run = runMeshwright({"-i", "bench.xml", "-e", "HOST1.PCI_1"}, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}
