// Single changes to the example bench's KTB (or to its bench) must each be reported as the
// right kind of fault on the right route.
#include "Checker.h"
#include "InputAgreement.h"
#include "Report.h"
#include "verifier_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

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
    addConfiguratorPorts(*bench, *map);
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

namespace {

// One word of a card's page in the RAM section, picked by what it means rather than by its
// text: the tests then hold whatever numbering the bench gives its routes and indexes.
struct WordPick {
    std::uint16_t card = 0;
    int comset = -1;         // -1: the card's base station
    std::uint16_t route = 0; // destination words of the entries mapped to this route...
    int index = -1;          // ...or the destination word at this index
    bool ptpHeader = false;  // ...or the port header's PTP state
};

// Clears the output bits (or the PTP state) of the picked words; throws when none is found.
std::string clearPicked(const std::string& text, const WordPick& pick) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::size_t> page;
    bool inside = false;
    auto editPage = [&](std::size_t& cleared) {
        std::set<unsigned> indexes;
        if (pick.index >= 0)
            indexes.insert(static_cast<unsigned>(pick.index));
        for (std::size_t line : page) {
            const std::uint64_t word = std::stoull(lines[line], nullptr, 16);
            if ((word >> 48) >= 0x4000 && (word >> 48) < 0x5000 && (word & 0xFFFF) == pick.route &&
                pick.route)
                indexes.insert(static_cast<unsigned>((word >> 48) - 0x4000));
        }
        for (std::size_t line : page) {
            std::uint64_t word = std::stoull(lines[line], nullptr, 16);
            const auto kind = static_cast<unsigned>(word >> 48);
            const bool destination = kind >= 0x6000 && kind < 0x7000 && indexes.count(kind - 0x6000);
            const bool header = pick.ptpHeader && kind == 0x0001 && (word & 0xFF00);
            if (!destination && !header)
                continue;
            word &= destination ? ~0xFFFF'FFFFULL : ~0xFF00ULL;
            char rendered[17];
            std::snprintf(rendered, sizeof rendered, "%016llX", static_cast<unsigned long long>(word));
            lines[line] = rendered;
            ++cleared;
        }
    };
    // A comset's words may run over several pages, each opened by the same header.
    std::size_t cleared = 0;
    for (std::size_t line = 0; line < lines.size() && lines[line] != "// FLASH RAM INIT"; ++line) {
        unsigned comset = 0, card = 0;
        if (lines[line].rfind("//", 0) == 0) {
            const bool base = std::sscanf(lines[line].c_str(), "// INIT BASE STATION 0x%x", &card) == 1;
            const bool port =
                std::sscanf(lines[line].c_str(), "// INIT COMSET 0x%x 0x%x", &comset, &card) == 2;
            inside = card == pick.card && (pick.comset < 0 ? base : port && comset == unsigned(pick.comset));
        } else if (inside && !lines[line].empty()) {
            page.push_back(line);
        }
    }
    editPage(cleared);
    if (!cleared)
        throw std::runtime_error("no word to clear on card " + std::to_string(pick.card));
    std::string edited;
    for (const std::string& line : lines)
        edited += line + "\n";
    return edited;
}

struct KindMutation {
    const char* what;
    const char* fixture; // tests/verifier/data file, or nullptr for the example bench
    const char* entry;
    WordPick pick;    // card 0: no word cleared
    const char* find; // a word of the RAM section replaced by `replace`, or ""
    const char* replace;
    std::uint16_t route; // the verdict concerned (a PTP chain: the synchronising card's id)
    const char* kind;
    const char* lost; // the lost receiver, or nullptr for a load-order finding
    const char* from; // the lost frames' source card, or ""
};

Verdicts checkKind(const KindMutation& mutation) {
    std::string document = verifier_test::exampleBench();
    std::string ktb = verifier_test::exampleKtb(), routes = verifier_test::exampleRoutes();
    if (mutation.fixture) {
        const auto& fixture = verifier_test::configuredFixture(mutation.fixture, mutation.entry);
        document = fixture.document;
        ktb = fixture.ktb;
        routes = fixture.routes;
    }
    std::string error;
    auto bench = readBench(document, error);
    auto map = parseRouteMap(verifier_test::readFile(routes), error);
    std::string text = verifier_test::readFile(ktb);
    if (mutation.pick.card)
        text = clearPicked(text, mutation.pick);
    if (*mutation.find) {
        const std::size_t at = text.find(std::string(mutation.find) + "\n");
        if (at == std::string::npos || at > text.find("// FLASH RAM INIT"))
            throw std::runtime_error(std::string("no word ") + mutation.find);
        text.replace(at, 16, mutation.replace);
    }
    auto tables = korvan::cardmodel::decodeKtb(text, error);
    if (!bench || !map || !tables)
        throw std::runtime_error(error);
    addConfiguratorPorts(*bench, *map);
    return checkConfiguration({*bench, tables->ram(), *map});
}

const RouteVerdict& verdictOfKind(const Verdicts& verdicts, std::uint16_t id, const std::string& kind) {
    for (const RouteVerdict& verdict : verdicts.routes)
        if (verdict.id == id && verdict.kind == kind)
            return verdict;
    throw std::runtime_error("no verdict");
}

} // namespace

TEST(Mutation, EveryRouteKindIsFollowed) {
    // Example bench: HOST1.PCI_1 0x500 (monitor port KOR_1) - KOR_1 SWITCH1.BS_1 0x501 KOR_2 -
    // KOR_1 RACK1.LS_1 0x503, and KOR_3 - HOST2.PCI_2 0x505: the switch is an intermediate card.
    // The rack's servitude port is its port numbered 4, A429_4.
    // Clock bench: RACK1.LS_1 0x503 synchronises through SWITCH1.BS_1 0x501 (slave port KOR_1)
    // on HOST1.PCI_1; the TSN grand master RACK2.LS_2 0x505 sends 0x1002 to RACK1.LS_1.
    // clang-format off
    const std::vector<KindMutation> mutations = {
        {"configuration: switch clears the rack's bits", nullptr, nullptr, {0x501, 1, 0x503}, "", "",
         0x503, "configuration", "RACK1.LS_1", ""},
        {"NIOS configuration: switch clears the bits", nullptr, nullptr, {0x501, 1, 0x504}, "", "",
         0x504, "configuration", "RACK1.LS_1.INTERNALPORT", ""},
        {"status report: switch clears 0x401 towards the monitor", nullptr, nullptr, {0x501, 3, 0x401}, "", "",
         0x401, "status report", "HOST1.PCI_1.KOR_1", "HOST2.PCI_2 0x505"},
        {"memory-map response: switch clears index 0x2F", nullptr, nullptr, {0x501, 2, 0, 0x2F}, "", "",
         0, "memory-map response", "HOST1.PCI_1.PCI_0", "RACK1.LS_1 0x503 A429_4"},
        {"PTP chain: the switch's slave port loses its state", "clock_bench.xml", "HOST1.PCI_1",
         {0x501, 1, 0, -1, true}, "", "", 0x503, "clock synchronisation", "a grand master", "RACK1.LS_1 0x503"},
        {"TSN clock route: the grand master clears its bits", "clock_bench.xml", "HOST1.PCI_1",
         {0x505, 0, 0x1002}, "", "", 0x1002, "clock synchronisation", "RACK1.LS_1", ""},
        {"load order: SW03 configured through the later SW04", "ring_bench.xml", "H0000.CARD_1", {}, "", "",
         0x507, "configuration", nullptr, ""},
        // HOST1.PCI_1.PCI_0 lists 0x1001 in its AFDX input table (word 0x8000 + 0) and 0x1002 in
        // its output table (0x7000 + 0); its destination words leave AFDX_2 out, and the route's
        // other way, through the switch, is cleared too.
        {"PCI AFDX input: the host's table drops the route", "afdx_bench.xml", "HOST1.PCI_1", {},
         "8000000000001001", "800000000000FFFF", 0x1001, "traffic", "HOST1.PCI_1.PCI_0", ""},
        {"PCI AFDX output: the host's table drops the route", "afdx_bench.xml", "HOST1.PCI_1", {0x501, 1, 0x1002},
         "7000000000001002", "700000000000FFFF", 0x1002, "traffic", "AVIONICS.ADC.AFDX_A", ""},
    };
    // clang-format on
    for (const KindMutation& mutation : mutations) {
        SCOPED_TRACE(mutation.what);
        const Verdicts verdicts = checkKind(mutation);
        const RouteVerdict& verdict = verdictOfKind(verdicts, mutation.route, mutation.kind);
        EXPECT_GT(summarize(verdicts).faults, 0u) << renderText(verdicts);
        if (!mutation.lost) {
            ASSERT_EQ(verdict.loadOrder.size(), 1u) << renderText(verdicts);
            EXPECT_EQ(verdict.loadOrder[0].card, "SW03.CARD_1 0x507");
            EXPECT_EQ(verdict.loadOrder[0].crossed, "SW04.CARD_1 0x509");
            continue;
        }
        const bool found =
            std::any_of(verdict.lost.begin(), verdict.lost.end(), [&](const LostReceiver& lost) {
                return lost.receiver == mutation.lost && lost.from == mutation.from;
            });
        EXPECT_TRUE(found) << renderText(verdicts);
    }
}

TEST(Mutation, FixturesCheckCleanBeforeTheyAreBroken) {
    const Verdicts clock =
        checkKind({"clock bench", "clock_bench.xml", "HOST1.PCI_1", {}, "", "", 0, "", "", ""});
    EXPECT_EQ(summarize(clock).faults, 0u) << renderText(clock);
    EXPECT_EQ(summarize(clock).notModelled, 0u);
    const Verdicts afdx =
        checkKind({"afdx bench", "afdx_bench.xml", "HOST1.PCI_1", {}, "", "", 0, "", "", ""});
    EXPECT_EQ(summarize(afdx).faults, 0u) << renderText(afdx);
    EXPECT_EQ(summarize(afdx).notModelled, 0u);
    EXPECT_EQ(verdictOfKind(clock, 0x503, "clock synchronisation").reached,
              std::vector<std::string>{"a grand master"});
}
