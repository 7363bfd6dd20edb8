// Single changes to the example bench's KTB (or to its bench) must each be reported as the
// right kind of fault on the right route.
#include "Checker.h"
#include "Report.h"
#include "verifier_helpers.h"

#include <gtest/gtest.h>

using namespace korvan::verify;

namespace {

enum class Fault { Lost, Leak, Loop, Storage, Clean };

struct Mutation {
    const char* what;
    const char* find;     // a word of the RAM section, first occurrence
    const char* replace;  // its replacement; empty: the line is dropped
    const char* cutCable; // a port whose cable is removed from the bench, or nullptr
    std::uint16_t route;
    Fault expected;
    const char* detail; // part of the fault's reason or port
};

std::string mutate(std::string text, const Mutation& mutation) {
    if (!*mutation.find)
        return text;
    const std::size_t ram = text.find("// FLASH RAM INIT");
    const std::size_t at = text.find(std::string(mutation.find) + "\n");
    if (at == std::string::npos || at > ram)
        throw std::runtime_error(std::string("no word ") + mutation.find);
    return text.replace(at, 17, *mutation.replace ? std::string(mutation.replace) + "\n" : "");
}

Verdicts check(const std::string& ktbText, const Mutation& mutation) {
    std::string error;
    auto bench = readBench(verifier_test::exampleBench(), error);
    auto map = parseRouteMap(verifier_test::readFile(verifier_test::exampleRoutes()), error);
    auto tables = korvan::cardmodel::decodeKtb(mutate(ktbText, mutation), error);
    if (!bench || !map || !tables)
        throw std::runtime_error(error);
    if (mutation.cutCable && !bench->cutCable(mutation.cutCable))
        throw std::runtime_error("no cable");
    return checkConfiguration({*bench, tables->ram(), *map});
}

const RouteVerdict& verdictOf(const Verdicts& verdicts, std::uint16_t id) {
    for (const RouteVerdict& verdict : verdicts.routes)
        if (verdict.id == id)
            return verdict;
    throw std::runtime_error("no verdict");
}

bool hasStorageFault(const Verdicts& verdicts, std::uint16_t id, const std::string& port) {
    for (const TableFault& fault : verdicts.tableFaults)
        if (fault.kind == TableFault::Kind::MissingStorage &&
            fault.routes == std::vector<std::uint16_t>{id} && fault.port == port)
            return true;
    return false;
}

} // namespace

TEST(Mutation, EachSingleChangeIsReportedOnItsRoute) {
    const std::string ktb = verifier_test::readFile(verifier_test::exampleKtb());
    // 0x1003 leaves HOST1.PCI_1 by KOR_1, crosses SWITCH1.BS_1 (KOR_1 in, KOR_2 out) and
    // RACK1.LS_1 (KOR_1 in), which sends it out of ETH_3, its receiver.
    const std::vector<Mutation> mutations = {
        {"the example as written", "", "", nullptr, 0x1003, Fault::Clean, ""},
        {"clear an output bit", "6037000000000004", "6037000000000000", nullptr, 0x1003, Fault::Lost,
         "no output bit to SWITCH1.BS_1.KOR_2"},
        {"set a foreign bit", "6037000000000004", "603700000000000C", nullptr, 0x1003, Fault::Leak,
         "SWITCH1.BS_1.KOR_3"},
        {"drop a mapping word", "4036003700001003", "", nullptr, 0x1003, Fault::Lost,
         "no entry for the route on RACK1.LS_1.KOR_1"},
        {"change a mapping word's route", "4036003700001003", "4036003700001002", nullptr, 0x1003,
         Fault::Lost, "no entry for the route on RACK1.LS_1.KOR_1"},
        {"drop a storage word", "8038040400000085", "", nullptr, 0x1003, Fault::Storage, "HOST1.PCI_1.PCI_0"},
        {"cut a cable", "", "", "SWITCH1.BS_1.KOR_2", 0x1003, Fault::Lost,
         "no cable from SWITCH1.BS_1.KOR_2"},
        // COUNTER (0x1005) goes to SWITCH1.BS_1 and back; sent there again, it circles.
        {"send a returning frame back out", "6031000000000000", "6031000000000002", nullptr, 0x1005,
         Fault::Loop, "SWITCH1.BS_1.KOR_1"},
        {"cut the cable of a cyclic reader's route", "", "", "RACK1.LS_1.AFDX_2", 0x1001, Fault::Lost,
         "the transmitter's port has no cable"},
    };
    for (const Mutation& mutation : mutations) {
        SCOPED_TRACE(mutation.what);
        const Verdicts verdicts = check(ktb, mutation);
        const RouteVerdict& verdict = verdictOf(verdicts, mutation.route);
        switch (mutation.expected) {
        case Fault::Clean:
            EXPECT_EQ(summarize(verdicts).faults, 0u) << renderText(verdicts);
            break;
        case Fault::Lost:
            ASSERT_EQ(verdict.lost.size(), 1u) << renderText(verdicts);
            EXPECT_EQ(verdict.lost[0].reason, mutation.detail);
            break;
        case Fault::Leak:
            ASSERT_EQ(verdict.leaks.size(), 1u) << renderText(verdicts);
            EXPECT_EQ(verdict.leaks[0].port, mutation.detail);
            EXPECT_TRUE(verdict.lost.empty());
            break;
        case Fault::Loop:
            ASSERT_EQ(verdict.loops.size(), 1u) << renderText(verdicts);
            EXPECT_EQ(verdict.loops[0], mutation.detail);
            EXPECT_TRUE(verdict.lost.empty());
            break;
        case Fault::Storage:
            EXPECT_TRUE(hasStorageFault(verdicts, mutation.route, mutation.detail)) << renderText(verdicts);
            break;
        }
        if (mutation.expected != Fault::Clean) {
            EXPECT_GT(summarize(verdicts).faults, 0u);
        }
    }
}
