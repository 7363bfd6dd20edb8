#include "explore/BenchGraph.h"

#include "explore/GraphvizPlugins.h"
#include "explore/PortRate.h"
#include "model/RouteDescription.h"
#include "explore/RouteMap.h"
#include "model/Exceptions.h"
#include "model/System.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <map>
#include <memory>
#include <stdexcept>

// Graphviz 2.42 keeps some of each layout's memory after the graph and the context are freed;
// the leak checker of sanitizer builds is told so, and still checks everything else.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgvc.so\nleak:libcgraph.so\nleak:libcdt.so\nleak:libgvplugin_dot_layout.so\n"
           "leak:libgvplugin_neato_layout.so\nleak:libgvplugin_core.so\n";
}
// Without a report of the suppressions used: the programs' standard error stays theirs.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace mwr {

namespace {

const char* const LAYOUT_FAILED = "Error - the bench picture could not be laid out";
const char* const RENDER_FAILED = "Error - the bench picture could not be rendered";
const char* const LAYERED_ENGINE = "dot";
const char* const PACKED_ENGINE = "osage";

struct ContextFree {
    void operator()(GVC_t* context) const { gvFreeContext(context); }
};
struct GraphClose {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};

void set(void* object, const char* name, const std::string& value) {
    agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.c_str()), const_cast<char*>(""));
}

// Graphviz reads backslashes in labels as escapes; names are shown as written.
std::string labelText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

char* text(const std::string& value) { return const_cast<char*>(value.c_str()); }

class GraphBuilder {
public:
    explicit GraphBuilder(const System& system) : system_(system) {}

    Agraph_t* build(bool layered) {
        Agraph_t* graph = agopen(text("bench"), Agundirected, nullptr);
        agattr(graph, AGRAPH, text("fontname"), text("Helvetica"));
        agattr(graph, AGNODE, text("fontname"), text("Helvetica"));
        agattr(graph, AGEDGE, text("fontname"), text("Helvetica"));
        agattr(graph, AGNODE, text("shape"), text("box"));
        agattr(graph, AGNODE, text("style"), text("rounded,filled"));
        agattr(graph, AGNODE, text("fillcolor"), text("#eef3fb"));
        agattr(graph, AGEDGE, text("fontsize"), text("9"));
        if (layered)
            set(graph, "rankdir", "LR");
        else
            set(graph, "splines", "false");
        addEquipments(graph);
        addLinks(graph);
        return graph;
    }

private:
    void addEquipments(Agraph_t* graph) {
        size_t index = 0;
        for (const auto& equipment : system_.equipments) {
            const std::string clusterName = "cluster_" + std::to_string(index++);
            Agraph_t* cluster = agsubg(graph, text(clusterName), 1);
            set(cluster, "label", labelText(equipment->name));
            set(cluster, "id", "equipment:" + equipment->name);
            set(cluster, "style", "rounded");
            for (const auto& card : equipment->cards)
                addCard(cluster, equipment->name + "." + card->name, *card);
        }
    }

    void addCard(Agraph_t* cluster, const std::string& name, const Card& card) {
        Agnode_t* node = agnode(cluster, text(name), 1);
        set(node, "id", cardNodeId(name));
        set(node, "label", labelText(name) + "\\n" + cardTypeText(card.type) + "\\n" + idText(card.korvanId));
        nodes_[name] = node;
    }

    void addLinks(Agraph_t* graph) {
        for (size_t i = 0; i < system_.links.size(); ++i) {
            const System::Link& link = system_.links[i];
            Agnode_t* a = nodeOf(link.first);
            Agnode_t* b = nodeOf(link.second);
            if (a == nullptr || b == nullptr)
                continue;
            const std::string edgeName = linkEdgeId(i);
            Agedge_t* edge = agedge(graph, a, b, text(edgeName), 1);
            set(edge, "id", edgeName);
            set(edge, "label",
                labelText(link.first.port + " - " + link.second.port) + "\\n" +
                    linkRateText(system_, link.first, link.second));
        }
    }

    Agnode_t* nodeOf(const PathName& port) const {
        auto found = nodes_.find(port.equipment + "." + port.card);
        return found != nodes_.end() ? found->second : nullptr;
    }

    const System& system_;
    std::map<std::string, Agnode_t*> nodes_;
};

size_t cardCount(const System& system) {
    size_t count = 0;
    for (const auto& equipment : system.equipments)
        count += equipment->cards.size();
    return count;
}

// Graphviz writes an XML prologue and comments before the picture; the page inlines the
// picture itself.
std::string fromSvgElement(const char* data, unsigned int length) {
    std::string svg(data, length);
    const size_t start = svg.find("<svg");
    return start == std::string::npos ? svg : svg.substr(start);
}

} // namespace

std::string cardNodeId(const std::string& cardName) { return "card:" + cardName; }

std::string linkEdgeId(size_t linkIndex) { return "link:" + std::to_string(linkIndex); }

std::string renderBenchSvg(const System& system) {
    const bool layered = cardCount(system) <= LAYERED_LAYOUT_MAX_CARDS;
    std::unique_ptr<GVC_t, ContextFree> context(gvContextPlugins(graphvizPlugins(), 0));
    std::unique_ptr<Agraph_t, GraphClose> graph(GraphBuilder(system).build(layered));
    if (gvLayout(context.get(), graph.get(), layered ? LAYERED_ENGINE : PACKED_ENGINE) != 0)
        throw mwr_text_exception(LAYOUT_FAILED);
    char* data = nullptr;
    unsigned int length = 0;
    const int rendered = gvRenderData(context.get(), graph.get(), "svg", &data, &length);
    std::string svg = rendered == 0 && data != nullptr ? fromSvgElement(data, length) : "";
    gvFreeRenderData(data);
    gvFreeLayout(context.get(), graph.get());
    if (svg.empty())
        throw mwr_text_exception(RENDER_FAILED);
    return svg;
}

} // namespace mwr
