/*
 * Rewrites SVG text so that each run of consecutive cluster groups appears sorted by the number in
 * its "cluster_N" title. inClusterOrder scans from the start of each line. clusterAt recognises a
 * group only when its opening line starts exactly at the scan position, and cuts it at the first
 * closing tag after that line. Groups that follow one another directly are collected, sorted and
 * written out, then the next line is copied unchanged.
 */
#include "explore/SvgClusterOrder.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mwr {

namespace {

const std::string CLUSTER_OPEN = "<g id=\"";
const std::string CLUSTER_CLASS = "class=\"cluster\">";
const std::string TITLE_OPEN = "<title>cluster_";
const std::string GROUP_CLOSE = "</g>\n";

// number comes from the title; text is the whole group, including its closing "</g>\n".
struct ClusterBlock {
    long number;
    std::string text;
};

// The cluster group starting at `at`, or an empty text when none starts there.
ClusterBlock clusterAt(const std::string& svg, size_t at) {
    const size_t lineEnd = svg.find('\n', at);
    // The cluster class must appear on the opening line itself.
    if (svg.compare(at, CLUSTER_OPEN.size(), CLUSTER_OPEN) != 0 || lineEnd == std::string::npos ||
        svg.find(CLUSTER_CLASS, at) > lineEnd)
        return {0, ""};
    const size_t close = svg.find(GROUP_CLOSE, lineEnd);
    const size_t title = svg.find(TITLE_OPEN, lineEnd);
    // A title found only after the group's close belongs to another element, so nothing starts
    // here.
    if (close == std::string::npos || title == std::string::npos || title > close)
        return {0, ""};
    // A title with no digits gives 0.
    const long number = std::strtol(svg.c_str() + title + TITLE_OPEN.size(), nullptr, 10);
    return {number, svg.substr(at, close + GROUP_CLOSE.size() - at)};
}

} // namespace

std::string inClusterOrder(const std::string& svg) {
    std::string ordered;
    ordered.reserve(svg.size());
    size_t at = 0;
    while (at < svg.size()) {
        std::vector<ClusterBlock> run;
        // A run continues only while a new group starts exactly where the previous one ended.
        for (ClusterBlock block = clusterAt(svg, at); !block.text.empty(); block = clusterAt(svg, at)) {
            at += block.text.size();
            run.push_back(std::move(block));
        }
        // Numbers compare as integers, so cluster_2 sorts before cluster_10. The stable sort keeps
        // equal numbers in place.
        std::stable_sort(run.begin(), run.end(),
                         [](const ClusterBlock& a, const ClusterBlock& b) { return a.number < b.number; });
        for (const ClusterBlock& block : run)
            ordered += block.text;
        // Copying one line after each run, even an empty run, guarantees progress. A last line
        // without a newline is copied to the end of the text.
        const size_t lineEnd = svg.find('\n', at);
        const size_t next = lineEnd == std::string::npos ? svg.size() : lineEnd + 1;
        ordered.append(svg, at, next - at);
        at = next;
    }
    return ordered;
}

} // namespace mwr
