// The shape of the switching network picks the layout engine: rings (one or several) as
// circles, networks without a loop as layers (while small enough), anything else by cable
// lengths.
#include "explore/BenchShape.h"

#include <gtest/gtest.h>

namespace explore_test {
namespace {

mwr::SwitchingNetwork network(size_t cards, const std::vector<std::pair<size_t, size_t>>& cables) {
    mwr::SwitchingNetwork result;
    for (size_t i = 0; i < cards; ++i)
        result.cards.push_back("SW" + std::to_string(i) + ".CARD_1");
    result.cables.insert(cables.begin(), cables.end());
    return result;
}

const size_t LAYERED_MAX = 10;

TEST(BenchShape, ShapeOfTheSwitchingNetworkPicksTheEngine) {
    struct Case {
        const char* name;
        mwr::SwitchingNetwork network;
        mwr::BenchShape shape;
        const char* engine;
    };
    const std::vector<Case> cases = {
        {"ring of four", network(4, {{0, 1}, {1, 2}, {2, 3}, {0, 3}}), mwr::BenchShape::Ring, "circo"},
        {"two rings", network(6, {{0, 1}, {1, 2}, {0, 2}, {3, 4}, {4, 5}, {3, 5}}), mwr::BenchShape::Ring,
         "circo"},
        {"line", network(4, {{0, 1}, {1, 2}, {2, 3}}), mwr::BenchShape::Tree, "dot"},
        {"star", network(4, {{0, 1}, {0, 2}, {0, 3}}), mwr::BenchShape::Tree, "dot"},
        {"two cards apart", network(2, {}), mwr::BenchShape::Tree, "dot"},
        {"no switching card", network(0, {}), mwr::BenchShape::Tree, "dot"},
        {"ring with a chord", network(4, {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {0, 2}}), mwr::BenchShape::Mesh,
         "neato"},
        {"ring with a tail", network(4, {{0, 1}, {1, 2}, {0, 2}, {2, 3}}), mwr::BenchShape::Mesh, "neato"},
    };
    for (const Case& bench : cases) {
        EXPECT_EQ(mwr::shapeOf(bench.network), bench.shape) << bench.name;
        EXPECT_STREQ(
            mwr::layoutEngineFor(mwr::shapeOf(bench.network), bench.network.cards.size(), LAYERED_MAX),
            bench.engine)
            << bench.name;
    }
    // A tree too large for layers is drawn by cable lengths.
    EXPECT_STREQ(mwr::layoutEngineFor(mwr::BenchShape::Tree, LAYERED_MAX + 1, LAYERED_MAX), "neato");
}

} // namespace
} // namespace explore_test
