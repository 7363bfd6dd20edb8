#pragma once
// Graphviz writes a graph's clusters in the order of their internal identifiers, which it
// takes from the addresses of their names: two runs on one bench could list the same clusters
// in another order. The picture is put back in the order the clusters were made in.
#include <string>

namespace mwr {

// Reorders each run of consecutive cluster groups ("<g id=... class="cluster">" up to its
// "</g>", titled "cluster_N") by N; everything else stays where it is.
std::string inClusterOrder(const std::string& svg);

} // namespace mwr
