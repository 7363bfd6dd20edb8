#pragma once
// The picture of the bench (bench.svg): equipments as clusters (on small benches), cards as
// nodes labelled with name, type and identifier, links as edges labelled with their port
// names and speed. Laid out in-process by Graphviz. Each card node has the id "card:EQUIPMENT.CARD" and each link
// edge "link:N" (N its position among the document's links, from 0), for the page's script.
#include <cstddef>
#include <string>

namespace mwr {

class System;

// Above this many cards the layered layout takes seconds and its boxes get too small to
// read; the bench is then drawn by the shape of its switching network, hosts folded
// (BenchLayout.h).
constexpr size_t LAYERED_LAYOUT_MAX_CARDS = 80;

std::string cardNodeId(const std::string& cardName);
std::string linkEdgeId(size_t linkIndex);

// The SVG document of the bench's topology.
std::string renderBenchSvg(const System& system);

} // namespace mwr
