// The picture and the page of the explorer: one node per card and one edge per link with the
// ids the page's script looks for, and a page that holds everything it shows.
#include "ExploredBench.h"

#include "explore/BenchGraph.h"
#include "explore/JsonWriter.h"

#include <gtest/gtest.h>

namespace explore_test {
namespace {

// A match is counted where it begins, and the search resumes one character later, so overlapping
// matches are counted as well.
size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// The tests run once for each bench returned by benchCases(), and each test explores its bench
// afresh.
class ExplorerFilesTest : public ::testing::TestWithParam<BenchCase> {};

TEST_P(ExplorerFilesTest, PictureHasOneNodePerCardAndOneEdgePerLink) {
    const auto bench = explore(GetParam());
    const std::string& svg = bench->files.picture;
    // Cards are counted over the RAM system's equipments and their cards. The exact class="node"
    // match skips nodes whose class carries more words, so fold nodes do not add to the count.
    size_t cards = 0;
    for (const auto& equipment : bench->ram().equipments)
        for (const auto& card : equipment->cards) {
            ++cards;
            EXPECT_EQ(count(svg, "id=\"" + mwr::cardNodeId(equipment->name + "." + card->name) + "\""), 1u);
        }
    EXPECT_EQ(count(svg, "class=\"node\""), cards);
    const size_t links = bench->ram().links.size();
    for (size_t i = 0; i < links; ++i)
        EXPECT_EQ(count(svg, "id=\"" + mwr::linkEdgeId(i) + "\""), 1u);
    EXPECT_EQ(count(svg, "class=\"edge\""), links);
}

TEST_P(ExplorerFilesTest, PageHoldsPictureRouteMapStyleAndScript) {
    const auto bench = explore(GetParam());
    const std::string& page = bench->files.page;
    // The route map must appear word for word inside the page, next to an inline svg. No double
    // brace may be left anywhere in the page.
    EXPECT_NE(page.find(bench->files.routeMap), std::string::npos);
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_EQ(page.find("{{"), std::string::npos);
    // Nothing is fetched: no linked style, script or frame.
    for (const char* fetch : {"<link", "<script src", "@import", "<iframe", "<img"})
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
}

// Each instance is named after its bench, the same name PrintTo shows.
INSTANTIATE_TEST_SUITE_P(Benches, ExplorerFilesTest, ::testing::ValuesIn(benchCases()),
                         [](const ::testing::TestParamInfo<BenchCase>& bench) { return bench.param.name; });

TEST(JsonWriter, EscapesTextsAndSeparatesMembers) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nnext\ttab", "\"line\\nnext\\ttab\""},
        {std::string("\x01", 1), "\"\\u0001\""},
        {"</script>", "\"\\u003c/script>\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mwr::jsonQuoted(c.text), c.quoted) << c.text;

    // The writer places commas between members and between array items by itself. textOrNull
    // writes null for the empty string.
    mwr::JsonWriter json;
    json.beginObject();
    json.key("a").value(static_cast<int64_t>(1));
    json.key("b").beginArray();
    json.value(true);
    json.null();
    json.beginObject();
    json.endObject();
    json.endArray();
    json.key("c").textOrNull("");
    json.endObject();
    EXPECT_EQ(json.text(), "{\"a\":1,\"b\":[true,null,{}],\"c\":null}");
}

} // namespace
} // namespace explore_test
