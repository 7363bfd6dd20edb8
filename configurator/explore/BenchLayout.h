#pragma once
// The picture of a large bench. The switching network is laid out by its shape (BenchShape.h)
// together with one fold per switching card holding its hosts (HostFolding.h) and the cards
// that hang on no switching card; then every card and link is drawn at those places, the
// folded hosts on their fold and hidden until the page opens it.
#include <graphviz/gvc.h>

#include <string>

namespace mwr {

class System;

// The SVG element of the bench's picture.
std::string renderStructureSvg(GVC_t* context, const System& system);

} // namespace mwr
