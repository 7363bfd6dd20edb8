// Benches the configurator builds as written but that would give wrong or unusable words: the
// ones it refuses (an error, its exit status, nothing written), the ones it warns about (once
// on standard error, naming the element, the outputs those of the run without the warning),
// and the errors whose message names a symptom, followed by the line that names the cause.
#include "CliRun.h"

#include "driver/KtbAssembly.h"
#include "model/OutputSet.h"
#include "model/System.h"
#include "support/DocumentBench.h"
#include "support/SourceFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace cli;

namespace {

// The bench every test starts from. KORVAN_SOURCE_DIR must be a string literal so that the two
// parts join at compile time.
const std::string BENCH = KORVAN_SOURCE_DIR "/tests/configurator/driver/data/bench_checks.xml";
// Given to -e and also used by configuredOutputs, so the program and the library configure from
// the same card.
const std::string ENTRY = "HOST1.PCI_1";
// The exit status expected from every refusal and error case below.
const int EXIT_OTHER_ERROR = 254;

// One text of the bench replaced by another on the same line, so lines stay where they are.
struct Change {
    std::string from;
    std::string to;
};

// Returns the bench with the first occurrence of change.from replaced; an empty from returns it
// unchanged, which is how cases that change only arguments are written. A from that is not found
// fails the current test but still returns the unchanged bench, so the run goes on and reports
// through its own checks.
std::string changedBench(const Change& change) {
    std::string bench = readFile(BENCH);
    if (change.from.empty())
        return bench;
    const size_t at = bench.find(change.from);
    EXPECT_NE(at, std::string::npos) << change.from;
    if (at != std::string::npos)
        bench.replace(at, change.from.size(), change.to);
    return bench;
}

// Counts non-overlapping occurrences, moving past each match by its length, so "aa" in "aaaa"
// counts 2, not 3. part must not be empty, since the search would then never move forward.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Writes the bench as bench.xml in the folder and runs the program there with -i bench.xml placed
// before the given arguments. arguments is taken by value, so the insert leaves the shared
// WITH_ENTRY list unchanged.
ProgramRun runOn(const TempFolder& folder, const std::string& bench, std::vector<std::string> arguments) {
    writeText(folder.file("bench.xml"), bench);
    arguments.insert(arguments.begin(), {"-i", "bench.xml"});
    return runMeshwright(arguments, folder.path());
}

// bench.ktb and lynkware/ are the names configuredOutputs also writes, so both trees use the same
// relative paths and compare as maps.
const std::vector<std::string> WITH_ENTRY = {"-e", ENTRY, "-o", "bench.ktb", "-m", "lynkware/"};

// What the configuration writes for the bench, made by the library's own steps, which print
// no warning: the configuration file and the setup sources, by path.
std::map<std::string, std::string> configuredOutputs(const std::string& bench) {
    // The bench is read three times, once per memory kind. All three readings feed the
    // configuration file, while the setup sources come from the FLASH_NVM reading alone.
    const mwr::PathName entry(ENTRY);
    std::unique_ptr<mwr::System> ram = mwr_test::readBench(bench, mwr::TypeSystem::RAM, entry);
    std::unique_ptr<mwr::System> init = mwr_test::readBench(bench, mwr::TypeSystem::FLASH_RAM_INIT, entry);
    std::unique_ptr<mwr::System> nvm = mwr_test::readBench(bench, mwr::TypeSystem::FLASH_NVM, entry);
    TempFolder folder;
    mwr::OutputSet outputs;
    outputs.addFile(folder.file("bench.ktb"), mwr::assembleKtb(*ram, *init, *nvm), "configuration file");
    nvm->generateApps(folder.file("lynkware/"), outputs);
    // Nothing reaches disk before this write. readTree then keys each file by its path inside the
    // temporary folder.
    outputs.write();
    return mwr_test::readTree(folder.path());
}

// Drops the bench.xml that runOn wrote, leaving only what the program produced, so an empty map
// means it wrote nothing.
std::map<std::string, std::string> writtenOutputs(const TempFolder& folder) {
    std::map<std::string, std::string> files = mwr_test::readTree(folder.path());
    files.erase("bench.xml");
    return files;
}

// Changes only the physical number of ETH_3, from 0x3 to 0x5. Used by a refusal run with -e and by
// the test that runs the same bench without -e.
const Change ETH_PORT_NUMBERED_5 = {"portName=\"ETH_3\" portType=\"ETH\" portPhyNum=\"0x3\"",
                                    "portName=\"ETH_3\" portType=\"ETH\" portPhyNum=\"0x5\""};

} // namespace

// Baseline: with no change the run prints nothing on standard error and writes exactly what the
// library steps produce. The warning cases rely on this equality holding for the unchanged bench.
TEST(BenchChecks, TheUnchangedBenchRunsWithoutWarning) {
    TempFolder folder;
    const ProgramRun run = runOn(folder, changedBench({}), WITH_ENTRY);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(writtenOutputs(folder), configuredOutputs(changedBench({})));
}

TEST(BenchChecks, EachRefusalExitsWithItsStatusAndWritesNothing) {
    struct Refusal {
        std::string name;
        Change change;
        std::string message;
        std::string context;
    };
    // Each message is followed by a context line naming the element's bench line, and together
    // they must be the whole of standard error. In the payload case, 0x41 is 65 bytes against a
    // frameSize of 0x40 (64), so a single extra byte is already refused.
    const std::vector<Refusal> cases = {
        {"a rack port numbered 5 with an entry point", ETH_PORT_NUMBERED_5,
         "Error - the port RACK1.LS_1.ETH_3 has the physical number 5, which is the card's internal port: "
         "with an entry point the configuration reaches a KorvanLS or KorvanBS card through its internal "
         "NIOS port, number 5, and both ports would share comset 5 and output bit 5. Give the port another "
         "number\n",
         "  at bench.xml, line 28: port RACK1.LS_1.ETH_3\n"},
        {"a written payload larger than its frame",
         {"<MESSAGE dataName=\"CMD\" payloadSize=\"0x8\"/>",
          "<MESSAGE dataName=\"CMD\" payloadSize=\"0x41\"/>"},
         "Error - the application APP1 writes the message CMD of the route TRAFFIC_ROUTE #1 from "
         "HOST1.PCI_1.PCI_0 to RACK1.LS_1.ARM_0 : its payloadSize 0x41 is larger than the route's "
         "frameSize 0x40, so each write would pass the end of the route's frame buffer. Make the "
         "frameSize at least the payloadSize\n",
         "  at bench.xml, line 63: TRAFFIC_ROUTE #1 from HOST1.PCI_1.PCI_0 to RACK1.LS_1.ARM_0\n"},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        // A fresh folder for each case, so an earlier case's outputs cannot affect the emptiness
        // check.
        TempFolder folder;
        const ProgramRun run = runOn(folder, changedBench(refusal.change), WITH_ENTRY);
        EXPECT_EQ(run.status, EXIT_OTHER_ERROR);
        EXPECT_EQ(run.err, refusal.message + refusal.context);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(writtenOutputs(folder).empty());
    }
}

// Without an entry point no internal port is added: the port keeps its number alone.
TEST(BenchChecks, APortNumbered5IsRefusedOnlyWithAnEntryPoint) {
    TempFolder folder;
    // Only -i is passed. Standard output must be exactly the NO_ENTRY_WARNING text followed by
    // RUN_DONE.
    const ProgramRun run = runOn(folder, changedBench(ETH_PORT_NUMBERED_5), {});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, NO_ENTRY_WARNING + RUN_DONE);
}

TEST(BenchChecks, EachWarningIsPrintedOnceAndTheOutputsStayThoseOfTheBench) {
    struct Warning {
        std::string name;
        Change change;
        std::string warning;
        std::string context;
    };
    // The first case inserts a consumer list so that APP1 reads the ARINC825 message. The second
    // replaces the first payloadSize of 0x10 with 0x48, which is 72 bytes against a frameSize of
    // 64. The third numbers ETH_3 as 4 rather than 5, which warns instead of refusing. The fourth
    // points route 4's receiver at a CAN port.
    const std::vector<Warning> cases = {
        {"a message of a kind the setup library does not carry",
         {"<ARINC825_PARAMETERS arinc825_id=\"0x123\"/>",
          "<CONSUMERS_APPLICATIONS_LIST><CONSUMER_APPLICATION consumerAppName=\"APP1\"/>"
          "</CONSUMERS_APPLICATIONS_LIST><ARINC825_PARAMETERS arinc825_id=\"0x123\"/>"},
         "Warning : the application APP1 reads the message CAN_DATA of the route TRAFFIC_ROUTE #3 from "
         "CANBUS.DEV.CAN_0 to HOST1.PCI_1.PCI_0 (ARINC825), a kind of route its setup library does not "
         "carry: the message is left out and the application gets INDEX_NOT_FOUND for it\n",
         "  at bench.xml, line 84: TRAFFIC_ROUTE #3 from CANBUS.DEV.CAN_0 to HOST1.PCI_1.PCI_0\n"},
        {"a read payload larger than its frame",
         {"payloadSize=\"0x10\"", "payloadSize=\"0x48\""},
         "Warning : the application APP1 reads the message STATUS of the route TRAFFIC_ROUTE #2 from "
         "RACK1.LS_1.ARM_0 to HOST1.PCI_1.PCI_0 : its payloadSize 0x48 is larger than the route's "
         "frameSize 0x40, so no frame of the route holds the whole message and every read of it falls "
         "short\n",
         "  at bench.xml, line 72: TRAFFIC_ROUTE #2 from RACK1.LS_1.ARM_0 to HOST1.PCI_1.PCI_0\n"},
        {"a network port numbered 4 that serves as servitude port",
         {"portName=\"ETH_3\" portType=\"ETH\" portPhyNum=\"0x3\"",
          "portName=\"ETH_3\" portType=\"ETH\" portPhyNum=\"0x4\""},
         "Warning : the port RACK1.LS_1.ETH_3 (ETH) has the physical number 4 and also serves as its "
         "card's servitude port: the card's memory-map responses to the entry point leave from it\n",
         "  at bench.xml, line 28: port RACK1.LS_1.ETH_3\n"},
        {"a receiver port whose kind does not carry the route",
         {"<RECEIVER_PORT receiverPortName=\"LAN.DEV.ETH_0\"/>",
          "<RECEIVER_PORT receiverPortName=\"RACK1.LS_1.CAN_2\"/>"},
         "Warning : the route TRAFFIC_ROUTE #4 carries ETH frames to the receiver port RACK1.LS_1.CAN_2 "
         "(ARINC825), whose kind does not carry them\n",
         "  at bench.xml, line 94: TRAFFIC_ROUTE #4 from HOST1.PCI_1.PCI_0 to RACK1.LS_1.CAN_2\n"},
    };
    for (const Warning& warning : cases) {
        SCOPED_TRACE(warning.name);
        const std::string bench = changedBench(warning.change);
        TempFolder folder;
        const ProgramRun run = runOn(folder, bench, WITH_ENTRY);
        // ASSERT ends the whole test on a failed run, so the remaining cases are not tried; the
        // checks below are meaningful only for a successful run.
        ASSERT_EQ(run.status, 0) << run.err;
        // Counted separately from the equality below, so a repeated warning is reported as a count
        // rather than only as a text mismatch.
        EXPECT_EQ(occurrences(run.err, warning.warning), 1u) << run.err;
        EXPECT_EQ(run.err, warning.warning + warning.context);
        EXPECT_EQ(occurrences(run.out, RUN_DONE), 1u);
        // Compared with what the library makes from the same changed bench without printing
        // anything, so the warning must leave every written file as it would be without it.
        EXPECT_EQ(writtenOutputs(folder), configuredOutputs(bench));
    }
}

TEST(BenchChecks, ErrorsKeepTheirTextAndNameTheirCause) {
    struct Failure {
        std::string name;
        Change change;
        // These replace WITH_ENTRY entirely: cases with an empty list run without -e, and the -e
        // cases give no -o or -m.
        std::vector<std::string> arguments;
        int status;
        std::string message;
        std::string cause;
        std::string context;
    };
    // context is empty for the errors that come from the arguments or the setup folder, and names
    // the bench line for errors traced to an element.
    const std::vector<Failure> cases = {
        {"-e naming a missing equipment",
         {},
         {"-e", "HOST9.PCI_1"},
         EXIT_OTHER_ERROR,
         "equipment does not exist : HOST9\n",
         "  cause: -e names HOST9.PCI_1, but the bench has no equipment HOST9; -e needs EQUIPMENT.CARD of a "
         "KorvanPCI or Extern card\n",
         ""},
        {"-e naming a missing card",
         {},
         {"-e", "HOST1.PCI_9"},
         EXIT_OTHER_ERROR,
         "Error no card found for the given route HOST1/PCI_9/\n",
         "  cause: -e names HOST1.PCI_9, but the equipment HOST1 has no card PCI_9; -e needs EQUIPMENT.CARD "
         "of "
         "a KorvanPCI or Extern card\n",
         ""},
        {"-e naming a card that cannot send the configuration",
         {},
         {"-e", "RACK1.LS_1"},
         EXIT_OTHER_ERROR,
         "addMmResponseRoute Error no port found for the given route RACK1/LS_1/\n",
         "  cause: -e names RACK1.LS_1, a KorvanLS card, which cannot send the configuration; -e needs "
         "EQUIPMENT.CARD of a KorvanPCI or Extern card\n",
         ""},
        {"-e naming a port",
         {},
         {"-e", "HOST1.PCI_1.PCI_0"},
         EXIT_OTHER_ERROR,
         "Entry Point must be : Equipement name and cardname of the emitter of the configuration.\n"
         "Exemple : EQP1.CARD_1 \n",
         "  cause: -e names a port, \"HOST1.PCI_1.PCI_0\"; -e needs EQUIPMENT.CARD of a KorvanPCI or Extern "
         "card\n",
         ""},
        {"a transmitter device without a cable",
         {"<PORTS_LINK portName1=\"CANBUS.DEV.CAN_0\" portName2=\"RACK1.LS_1.CAN_2\"/>", ""},
         {},
         EXIT_OTHER_ERROR,
         "ERROR - No exit route from the entry point was found, please connect the card to another "
         "equipment\n",
         "  cause: the port CANBUS.DEV.CAN_0 has no cable: no PORTS_LINK names it\n",
         "  at bench.xml, line 84: TRAFFIC_ROUTE #3 from CANBUS.DEV.CAN_0 to HOST1.PCI_1.PCI_0\n"},
        {"a receiver device without a cable",
         {"<PORTS_LINK portName1=\"LAN.DEV.ETH_0\" portName2=\"RACK1.LS_1.ETH_3\"/>", ""},
         {},
         EXIT_OTHER_ERROR,
         "ERROR - no path found for trafic route 4100\n",
         "  cause: the receiver port LAN.DEV.ETH_0 has no cable: no PORTS_LINK names it\n",
         "  at bench.xml, line 94: TRAFFIC_ROUTE #4 from HOST1.PCI_1.PCI_0 to LAN.DEV.ETH_0\n"},
        {"an application on a missing card",
         {"hostCard=\"HOST1.PCI_1\"", "hostCard=\"HOST1.PCI_9\""},
         {},
         EXIT_OTHER_ERROR,
         "Error hostCard card not found\n",
         "  cause: hostCard=\"HOST1.PCI_9\" looks for the card HOST1.PCI_9, but the equipment HOST1 has no "
         "card PCI_9\n",
         "  at bench.xml, line 60: application APP1\n"},
        {"a setup folder that cannot be made",
         {},
         {"-e", ENTRY, "-o", "bench.ktb", "-m", "taken/lynkware"},
         EXIT_OTHER_ERROR,
         "Error while creating the directory for the specific app\n",
         "  cause: Error - cannot write in the folder taken for the application APP1 : Not a directory\n",
         ""},
    };
    for (const Failure& failure : cases) {
        SCOPED_TRACE(failure.name);
        TempFolder folder;
        // Every folder gets a plain file named taken, so -m taken/lynkware cannot create its
        // folder and fails with Not a directory; no other case uses that name.
        writeText(folder.file("taken"), "a file where the setup folder's parent should be\n");
        const ProgramRun run = runOn(folder, changedBench(failure.change), failure.arguments);
        EXPECT_EQ(run.status, failure.status);
        // Standard error must be exactly message, cause and context in that order; the files
        // written are not checked here.
        EXPECT_EQ(run.err, failure.message + failure.cause + failure.context);
    }
}
