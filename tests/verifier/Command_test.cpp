// korvan_verify started as a user would: statuses, messages, text and JSON reports.
#include "verifier_helpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace {

// Captured outcome of one korvan_verify run; status stays -1 unless the process exited normally.
struct CommandRun {
    int status = -1;
    std::string out;
};

// Runs korvan_verify through the shell with stderr merged into stdout, so each test searches one
// string for messages wherever the tool prints them. The output is read in 4096-byte chunks until
// fread returns 0.
CommandRun runVerify(const std::string& arguments) {
    const std::string command =
        std::string(KORVAN_BINARY_DIR) + "/verifier/korvan_verify " + arguments + " 2>&1";
    CommandRun run;
    // popen hands the command to the shell, so arguments are split at spaces, as the cases below
    // rely on.
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    // pclose gives a wait status; a run ended by a signal maps to -1, which matches none of the
    // expected statuses.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The three positional files in the order the usage line asks for: bench, KTB, route map.
std::string exampleArguments() {
    return verifier_test::exampleBench() + " " + verifier_test::exampleKtb() + " " +
           verifier_test::exampleRoutes();
}

// Writes the text under the build tree's tests/verifier folder and returns its path. The ofstream
// temporary is flushed and closed at the end of its statement, before the path is handed on. A
// fixed name overwrites the previous run's file.
std::string writeTemp(const std::string& name, const std::string& text) {
    const std::string path = std::string(KORVAN_BINARY_DIR) + "/tests/verifier/" + name;
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(Command, ExampleBenchChecksClean) {
    const CommandRun run = runVerify(exampleArguments());
    EXPECT_EQ(run.status, 0) << run.out;
    // The newlines on both sides make the summary match only as a whole line.
    EXPECT_NE(run.out.find("\n15 routes: 15 ok, 0 lost, 0 leaked, 0 looped, 0 not modelled, 4 twice\n"),
              std::string::npos)
        << run.out;
    // HOST1.PCI_1 and RACK1.LS_1 are cabled twice (through the switch and AFDX_2 - AFDX_6):
    // routes recorded along both ways arrive twice, a warning only.
    EXPECT_NE(run.out.find("twice: 0x1001 TRAFFIC_ROUTE #1: HOST1.PCI_1.PCI_0 is reached along two paths or "
                           "more: every frame arrives twice\n"),
              std::string::npos)
        << run.out;
}

TEST(Command, JsonReportHoldsTheSameVerdicts) {
    const CommandRun run = runVerify(exampleArguments() + " --json");
    ASSERT_EQ(run.status, 0) << run.out;
    // Because stderr is merged into the captured text, any extra output beside the JSON would make
    // parse throw and fail the test.
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["summary"]["text"],
              "15 routes: 15 ok, 0 lost, 0 leaked, 0 looped, 0 not modelled, 4 twice");
    EXPECT_TRUE(report["faults"].empty());
    EXPECT_EQ(report["warnings"].size(), 4u);
    EXPECT_EQ(report["summary"]["twice"], 4);
    const auto routes = report["routes"];
    // Routes are picked by their identifier as hexadecimal text, the same form the text report
    // uses.
    const auto route = *std::find_if(routes.begin(), routes.end(), [](const nlohmann::json& entry) {
        return entry["korvanId"] == "0x1002";
    });
    // 0x1002's entry on HOST1.PCI_1.PCI_0 also sets the bit of PCI_0, the sender's own copy:
    // neither a delivery nor a leak.
    EXPECT_EQ(route["status"], "ok");
    EXPECT_EQ(route["reached"], nlohmann::json::array({"AVIONICS.ADC.AFDX_A"}));
    EXPECT_TRUE(route["leaks"].empty());
    // Only checks that the first route in the report is a memory-map response, so it depends on
    // the order of the report's routes.
    EXPECT_EQ(report["routes"][0]["kind"], "memory-map response");
    EXPECT_EQ(report["routes"][0]["status"], "ok");
}

TEST(Command, AFaultGivesStatusOne) {
    std::string ktb = verifier_test::readFile(verifier_test::exampleKtb());
    // Replaces the first occurrence of this 16-digit word in place; Mutation_test names the same
    // edit "clear an output bit" on route 0x1003.
    ktb.replace(ktb.find("6037000000000004"), 16, "6037000000000000");
    const CommandRun run = runVerify(verifier_test::exampleBench() + " " + writeTemp("cleared.ktb", ktb) +
                                     " " + verifier_test::exampleRoutes());
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("lost: 0x1003 TRAFFIC_ROUTE #3: RACK1.LS_1.ETH_3 not reached: no output bit to "
                           "SWITCH1.BS_1.KOR_2\n"),
              std::string::npos)
        << run.out;
    // 14 ok plus 1 lost still makes 15 routes; the same change is also counted as one leak.
    EXPECT_NE(run.out.find("\n15 routes: 14 ok, 1 lost, 1 leaked, 0 looped, 0 not modelled, 4 twice\n"),
              std::string::npos);
}

// Each case gives the arguments, the exit status expected (0 for help and version, 2 for usage or
// input errors) and a piece of the output.
TEST(Command, OptionsAndUnreadableInputs) {
    struct Case {
        std::string arguments;
        int status;
        std::string expected; // part of the output
    };
    const std::string bench = verifier_test::exampleBench();
    const std::string ktb = verifier_test::exampleKtb();
    const std::string routes = verifier_test::exampleRoutes();
    const std::string badKtb = writeTemp("bad.ktb", "// INIT BASE STATION 0x500 KorvanPCI\nnot a word\n");
    // Truncated JSON: the closing brace is missing.
    const std::string badMap = writeTemp("bad.json", "{\"cards\": []");
    // The identifier is not hexadecimal.
    const std::string badId =
        writeTemp("bad_id.json", "{\"cards\": [{\"name\": \"A.B\", \"korvanId\": \"zz\"}], \"routes\": []}");
    // 70000 is a number above 65535, so it does not fit a 16-bit identifier.
    const std::string wideId =
        writeTemp("wide_id.json", "{\"cards\": [{\"name\": \"A.B\", \"korvanId\": 70000}], \"routes\": []}");
    // routes is present but null, so the map fails as "not a list".
    const std::string noRoutes = writeTemp("no_routes.json", "{\"cards\": [], \"routes\": null}");
    // Unclosed elements, so the bench cannot be read.
    const std::string badBench = writeTemp("bad.xml", "<KORVAN_CONFIGURATION><PHYSICAL_ARCHITECTURE>");
    // A different bench whose cards differ from the example's route map.
    const std::string otherBench =
        std::string(KORVAN_SOURCE_DIR) + "/examples/two-hosts/korvanConfiguration.xml";
    const std::string ktbText = verifier_test::readFile(ktb);
    // One padding word more in the first page: every page ends or starts where the map does
    // not say.
    std::string padded = ktbText;
    // The zero word goes right after the first line, the first page's header, so every later line
    // moves down by one.
    padded.insert(padded.find('\n') + 1, "0000000000000000\n");
    const std::string shifted = writeTemp("shifted.ktb", padded);
    std::string renumbered = ktbText;
    // Each match is rewritten to the same length, so searching again from the same position moves
    // past it; the route map's 0x505 (HOST2.PCI_2) then no longer appears in the KTB.
    for (std::size_t at = renumbered.find(" 0x505 "); at != std::string::npos;
         at = renumbered.find(" 0x505 ", at))
        renumbered.replace(at, 7, " 0x507 ");
    const std::string otherIds = writeTemp("other_ids.ktb", renumbered);
    auto map = nlohmann::json::parse(verifier_test::readFile(routes));
    // The cards are kept so that the inputs still agree, but no route is left to check.
    map["routes"] = nlohmann::json::array();
    const std::string noRoute = writeTemp("no_route.json", map.dump());
    // Expected texts without a trailing newline stop where the rest of the message depends on the
    // parser or on line ranges.
    const std::vector<Case> cases = {
        {"--help", 0, "usage: korvan_verify BENCH.xml CONFIG.ktb ROUTES.json [--json]\n"},
        {"--help", 0, "  --version  print the version and exit\n"},
        {"--version", 0, "korvan_verify " KORVAN_VERSION_TEXT "\n"},
        {"--colour " + bench + " " + ktb + " " + routes, 2, "korvan_verify: unknown option --colour\n"},
        {bench + " " + ktb, 2, "korvan_verify: expected three files: BENCH.xml CONFIG.ktb ROUTES.json\n"},
        {"/nonexistent.xml " + ktb + " " + routes, 2,
         "korvan_verify: /nonexistent.xml: cannot read the bench"},
        {badBench + " " + ktb + " " + routes, 2, "korvan_verify: " + badBench + ": cannot read the bench"},
        {bench + " /nonexistent.ktb " + routes, 2,
         "korvan_verify: /nonexistent.ktb: cannot open /nonexistent.ktb\n"},
        {bench + " " + badKtb + " " + routes, 2,
         "korvan_verify: " + badKtb + ": line 2: neither a header nor a 16-digit word: not a word\n"},
        {bench + " " + ktb + " " + badMap, 2, "korvan_verify: " + badMap + ": not a route map: "},
        {bench + " " + ktb + " " + ktb, 2, "korvan_verify: " + ktb + ": not a route map: "},
        {bench + " " + ktb + " " + badId, 2,
         "korvan_verify: " + badId + ": not a route map: bad identifier zz\n"},
        {bench + " " + ktb + " " + wideId, 2,
         "korvan_verify: " + wideId + ": not a route map: bad identifier 70000\n"},
        {bench + " " + ktb + " " + noRoutes, 2,
         "korvan_verify: " + noRoutes + ": not a route map: not a list: routes\n"},
        {otherBench + " " + ktb + " " + routes, 2,
         "korvan_verify: the inputs do not belong together: the bench has a card the route map does not: "},
        {bench + " " + otherIds + " " + routes, 2,
         "korvan_verify: the inputs do not belong together: the route map's card identifier is not in the "
         "KTB: 0x505 (HOST2.PCI_2)\n"},
        {bench + " " + shifted + " " + routes, 2,
         "korvan_verify: the inputs do not belong together: the KTB's page layout differs from the route "
         "map's ktb ranges: RAM 0x500 base station at lines 1-"},
        {bench + " " + ktb + " " + noRoute, 2,
         "korvan_verify: no route was checked: the route map has none the checker follows\n"},
    };
    // Each case is a separate process; a failure prints its arguments and the full output.
    for (const Case& c : cases) {
        const CommandRun run = runVerify(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.arguments << "\n" << run.out;
    }
}
