#pragma once
// What the bench picture's two layouts share of Graphviz: owning handles, attribute setting,
// label escaping, the bench's graph of cards and links, and the rendering of a laid-out graph.
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <string>

namespace mwr {

class System;

struct ContextFree {
    void operator()(GVC_t* context) const { gvFreeContext(context); }
};
struct GraphClose {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};

// Frees a graph's layout when it goes, whatever happens after the layout.
class LayoutHold {
public:
    LayoutHold(GVC_t* context, Agraph_t* graph) : context_(context), graph_(graph) {}
    ~LayoutHold() { gvFreeLayout(context_, graph_); }
    LayoutHold(const LayoutHold&) = delete;
    LayoutHold& operator=(const LayoutHold&) = delete;

private:
    GVC_t* context_;
    Agraph_t* graph_;
};

// Graphviz takes names and values as non-const texts and copies them.
inline char* graphText(const std::string& value) { return const_cast<char*>(value.c_str()); }

void setAttribute(void* object, const char* name, const std::string& value);
std::string attributeOf(void* object, const char* name);

// Graphviz reads backslashes in labels as escapes; names are shown as written.
std::string labelText(const std::string& text);

// The bench's graph: one node per card, named "EQUIPMENT.CARD", one edge per link. Layered,
// each equipment is a cluster holding its cards; flat, the cards stand alone.
Agraph_t* buildBenchGraph(const System& system, bool layered);

// Lays the graph out with the engine; throws when Graphviz cannot. The caller frees the
// layout (LayoutHold).
void layOut(GVC_t* context, Agraph_t* graph, const char* engine);

// The SVG element of a laid-out graph; throws when Graphviz renders nothing.
std::string renderSvgElement(GVC_t* context, Agraph_t* graph);

} // namespace mwr
