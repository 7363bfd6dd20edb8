/*
 * Checks that inClusterOrder reorders a Graphviz SVG's cluster groups by the number in their
 * cluster_N title, and leaves everything else byte for byte unchanged, including a picture with no
 * clusters.
 */
#include "explore/SvgClusterOrder.h"

#include <gtest/gtest.h>

namespace mwr {
namespace {

// Builds one cluster group as Graphviz writes it. The number in its title is what the order goes
// by.
std::string cluster(const std::string& equipment, int number) {
    return "<g id=\"equipment:" + equipment + "\" class=\"cluster\">\n<title>cluster_" +
           std::to_string(number) + "</title>\n<path d=\"M0,0\"/>\n</g>\n";
}

TEST(SvgClusterOrder, ClustersComeInTheOrderTheyWereMade) {
    const std::string head = "<svg>\n<g id=\"graph0\" class=\"graph\">\n<title>bench</title>\n";
    const std::string tail = "<g id=\"card:A.B\" class=\"node\">\n<title>n1</title>\n</g>\n</g>\n</svg>\n";
    // Graphviz's own order depends on where the names were allocated: 10 and 2 came out first.
    const std::string scrambled = head + cluster("H10", 10) + cluster("H2", 2) + cluster("H1", 1) + tail;
    // The order is numeric, so 10 comes after 2, which a text sort would not give. An already
    // ordered picture passes through unchanged.
    const std::string expected = head + cluster("H1", 1) + cluster("H2", 2) + cluster("H10", 10) + tail;
    EXPECT_EQ(inClusterOrder(scrambled), expected);
    EXPECT_EQ(inClusterOrder(expected), expected);
}

TEST(SvgClusterOrder, APictureWithoutClustersIsUnchanged) {
    const std::string svg = "<svg>\n<g id=\"graph0\" class=\"graph\">\n<g id=\"card:A.B\" class=\"node\">\n"
                            "<title>n1</title>\n</g>\n</g>\n</svg>";
    EXPECT_EQ(inClusterOrder(svg), svg);
}

} // namespace
} // namespace mwr
