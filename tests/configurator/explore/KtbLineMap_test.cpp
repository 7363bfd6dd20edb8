// The configuration file's line ranges in the route map, checked against the file's text:
// each page range starts with the header of its card (and comset), ends with the section's
// end word and holds only words and continuation headers; every line of the file belongs to
// exactly one page, one marker line, or the bare entry header of a switch-card entry point.
#include "ExploredBench.h"

#include "explore/RouteMap.h"
#include "model/Conversions.h"
#include "model/ModelTypes.h"

#include <gtest/gtest.h>

#include <regex>

namespace explore_test {
namespace {

using nlohmann::json;

// A word line is exactly 16 upper-case hex digits; regex_match needs the whole line to match.
const std::regex WORD_LINE("[0-9A-F]{16}");
// These are the word lines that end a base station page and a comset page.
const char* const BASE_STATION_END = "0000000000000002";
const char* const COMSET_END = "0000000000000003";
// The section names follow the order of bench_->systems: RAM, then flash RAM init, then flash NVM.
// MARKERS are the lines that open the second and third sections.
const char* const SECTION_NAMES[] = {"RAM", "FLASH RAM", "FLASH NVM"};
const char* const MARKERS[] = {"// FLASH RAM INIT", "// FLASH NVM"};

// Only benches with an entry point get a configuration file, so only those are checked line by
// line.
std::vector<BenchCase> benchesWithConfigurationFile() {
    std::vector<BenchCase> cases;
    for (const BenchCase& bench : benchCases())
        if (!bench.entry.empty())
            cases.push_back(bench);
    return cases;
}

const mwr::Card* cardOfName(const mwr::System& system, const std::string& name) {
    for (const auto& equipment : system.equipments)
        for (const auto& card : equipment->cards)
            if (equipment->name + "." + card->name == name)
                return card.get();
    return nullptr;
}

// The header that opens a page of the card: its title is the identifier and the type.
std::string headerOf(const mwr::Card& card, const json& page) {
    // The title is the card's identifier in comment hex form, followed by its type text. Both
    // header kinds end with it.
    const std::string title = mwr::hexUintToStrComment(card.korvanId) + " " + mwr::cardTypeText(card.type);
    if (page["what"] == "base station")
        return "// INIT BASE STATION " + title;
    // A comset header also carries the comset number, which is read from the page as uint16_t.
    return "// INIT COMSET " + mwr::hexUintToStrComment(page["comset"].get<uint16_t>()) + " " + title;
}

class KtbLineMapTest : public ::testing::TestWithParam<BenchCase> {
protected:
    // explore leaves ktb empty when assembly fails, and such benches are skipped. owner_ gets one
    // extra slot so it can be indexed by 1-based line numbers; slot 0 is never used.
    void SetUp() override {
        bench_ = explore(GetParam());
        if (bench_->ktb.empty())
            GTEST_SKIP() << "the bench's tables cannot be generated";
        lines_ = splitLines(bench_->ktb);
        owner_.assign(lines_.size() + 1, 0);
    }

    void checkPage(const mwr::Card& card, const std::string& cardName, const json& page) {
        // first and last are 1-based and inclusive. These asserts keep lineAt from throwing in the
        // checks below.
        const int first = page["first"], last = page["last"];
        ASSERT_GE(first, 1);
        ASSERT_LE(last, static_cast<int>(lines_.size()));
        const std::string header = headerOf(card, page);
        // Only the first header of a comset shows the port's speed.
        EXPECT_EQ(lineAt(lines_, first).compare(0, header.size(), header), 0) << lineAt(lines_, first);
        EXPECT_EQ(lineAt(lines_, last), page["what"] == "base station" ? BASE_STATION_END : COMSET_END);
        // After the first line, each line must be a word line or a repeat of the header with
        // nothing after it, that is, a continuation header.
        for (int line = first + 1; line <= last; ++line)
            EXPECT_TRUE(std::regex_match(lineAt(lines_, line), WORD_LINE) || lineAt(lines_, line) == header)
                << "line " << line << ": " << lineAt(lines_, line);
        // Each line in the page counts one more owner. The test later accepts exactly one owner
        // per line, so two pages must never overlap.
        for (int line = first; line <= last; ++line)
            ++owner_[static_cast<size_t>(line)];
        // A comset's port must be named after its card plus a dot, so card RACK1.LS_1 with port
        // RACK1.LS_1.ETH_3 leaves ETH_3. That port's phyNum must equal the comset number.
        if (page["what"] == "comset") {
            const std::string port = page["port"];
            ASSERT_EQ(port.compare(0, cardName.size() + 1, cardName + "."), 0) << port;
            const mwr::Port* held = card.findPort(port.substr(cardName.size() + 1));
            ASSERT_NE(held, nullptr) << port;
            EXPECT_EQ(held->phyNum, page["comset"].get<int>());
        }
    }

    std::unique_ptr<ExploredBench> bench_;
    std::vector<std::string> lines_;
    std::vector<int> owner_; // pages holding each line, by line number
};

TEST_P(KtbLineMapTest, PagesNameTheirCardAndPortAndCoverEveryLine) {
    // The sections share their index with bench_->systems, so each card is looked up in the system
    // its own section was built from.
    const json& sections = bench_->map["ktb"]["sections"];
    ASSERT_EQ(sections.size(), 3u);
    for (size_t s = 0; s < 3; ++s) {
        const json& section = sections[s];
        EXPECT_EQ(section["name"], SECTION_NAMES[s]);
        // Each section after the first must start on its marker line.
        if (s > 0) {
            EXPECT_EQ(lineAt(lines_, section["first"].get<int>()), MARKERS[s - 1]);
        }
        for (const json& card : section["cards"]) {
            const mwr::Card* model = cardOfName(*bench_->systems[s], card["card"]);
            ASSERT_NE(model, nullptr) << card["card"];
            EXPECT_EQ(card["korvanId"], mwr::idText(model->korvanId));
            ASSERT_FALSE(card["pages"].empty());
            // A card's range runs from its first page's first line to its last page's last line.
            EXPECT_EQ(card["first"], card["pages"].front()["first"]);
            EXPECT_EQ(card["last"], card["pages"].back()["last"]);
            for (const json& page : card["pages"]) {
                EXPECT_GE(page["first"].get<int>(), section["first"].get<int>());
                EXPECT_LE(page["last"].get<int>(), section["last"].get<int>());
                checkPage(*model, card["card"], page);
            }
        }
    }
    // The last section must end on the file's last line, so no lines are left over after it.
    EXPECT_EQ(sections[2]["last"].get<int>(), static_cast<int>(lines_.size()));
    // Each line must be owned by exactly one page. The only exceptions are the two marker lines
    // and that one bare entry header, which may have no owner.
    for (size_t line = 1; line <= lines_.size(); ++line) {
        const std::string& text = lines_[line - 1];
        const bool unowned =
            text == MARKERS[0] || text == MARKERS[1] || text == "// INIT BASE STATION 0x500 KorvanPCI";
        EXPECT_TRUE(owner_[line] == 1 || (owner_[line] == 0 && unowned)) << "line " << line << ": " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Benches, KtbLineMapTest, ::testing::ValuesIn(benchesWithConfigurationFile()),
                         [](const ::testing::TestParamInfo<BenchCase>& bench) { return bench.param.name; });

// Without an entry point no configuration file is made. No section is mapped, and every card's
// base station usage is null.
TEST(KtbLineMap, NoConfigurationFileMapsNoSection) {
    const auto bench = explore({"example_without_entry", "examples/bench/korvanConfiguration.xml", ""});
    EXPECT_TRUE(bench->map["ktb"]["sections"].empty());
    for (const json& card : bench->map["cards"])
        EXPECT_TRUE(card["baseStation"]["used"].is_null());
}

} // namespace
} // namespace explore_test
