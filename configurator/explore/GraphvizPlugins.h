#pragma once
// The Graphviz plugins the bench picture needs: the SVG renderer, the layered layout and the
// others (circle, spring, placed), loaded once from Graphviz's own plugin folder. Only these
// are given to Graphviz: no plugin configuration or font library is read, and text widths
// are Graphviz's own estimates, the same on every machine.
#include <graphviz/gvcext.h>

namespace mwr {

// The plugin list for gvContextPlugins, ended by an empty entry; a plugin that cannot be
// loaded throws "Error - the Graphviz plugin cannot be loaded : " + its file.
const lt_symlist_t* graphvizPlugins();

} // namespace mwr
