/*
 * Builds the bench's topology as a Graphviz graph and renders it to SVG. GraphBuilder sets shared
 * defaults, adds one node per card (inside an equipment cluster when the graph is layered), and
 * adds one edge per link whose two cards were found. renderBenchSvg lays out the layered graph
 * with dot, or passes benches over the card limit to the structure renderer.
 */
#include "explore/BenchGraph.h"

#include "explore/BenchLayout.h"
#include "explore/GraphvizGraph.h"
#include "explore/GraphvizPlugins.h"
#include "explore/PortRate.h"
#include "model/RouteDescription.h"
#include "explore/RouteMap.h"
#include "model/System.h"

#include <map>
#include <memory>
#include <stdexcept>

// Graphviz 2.42 keeps some of each layout's memory after the graph and the context are freed;
// the leak checker of sanitizer builds is told so, and still checks everything else.
extern "C" const char* __lsan_default_suppressions() {
    // Each line is one suppression, matching leak reports whose stack passes through the named
    // shared library.
    return "leak:libgvc.so\nleak:libcgraph.so\nleak:libcdt.so\nleak:libgvplugin_dot_layout.so\n"
           "leak:libgvplugin_neato_layout.so\nleak:libgvplugin_core.so\n";
}
// Without a report of the suppressions used: the programs' standard error stays theirs.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace mwr {

namespace {

const char* const LAYERED_ENGINE = "dot";

// Short names for the builder's many settings.
const auto set = setAttribute;
const auto text = graphText;

class GraphBuilder {
public:
    explicit GraphBuilder(const System& system) : system_(system) {}

    // layered_ is stored before the equipments are added because addEquipments reads it to decide
    // whether cards go into clusters.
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
        layered_ = layered;
        addEquipments(graph);
        addLinks(graph);
        return graph;
    }

private:
    void addEquipments(Agraph_t* graph) {
        size_t index = 0;
        for (const auto& equipment : system_.equipments) {
            Agraph_t* holder = layered_ ? addCluster(graph, index++, equipment->name) : graph;
            for (const auto& card : equipment->cards)
                addCard(holder, equipment->name + "." + card->name, *card);
        }
    }

    Agraph_t* addCluster(Agraph_t* graph, size_t index, const std::string& equipment) {
        // Graphviz draws only subgraphs whose names begin with "cluster" as boxes, so each one is
        // numbered by its equipment's position and the equipment name goes in the label.
        const std::string clusterName = "cluster_" + std::to_string(index);
        Agraph_t* cluster = agsubg(graph, text(clusterName), 1);
        set(cluster, "label", labelText(equipment));
        set(cluster, "id", "equipment:" + equipment);
        set(cluster, "style", "rounded");
        return cluster;
    }

    void addCard(Agraph_t* cluster, const std::string& name, const Card& card) {
        Agnode_t* node = agnode(cluster, text(name), 1);
        set(node, "id", cardNodeId(name));
        set(node, "label", labelText(name) + "\\n" + cardTypeText(card.type) + "\\n" + idText(card.korvanId));
        // Keyed by the full "equipment.card" text, which nodeOf rebuilds from a port's path to
        // find both ends of a link.
        nodes_[name] = node;
    }

    void addLinks(Agraph_t* graph) {
        for (size_t i = 0; i < system_.links.size(); ++i) {
            const System::Link& link = system_.links[i];
            Agnode_t* a = nodeOf(link.first);
            Agnode_t* b = nodeOf(link.second);
            // A link naming a card that is absent from the bench is left out of the picture
            // instead of failing.
            if (a == nullptr || b == nullptr)
                continue;
            // Naming the edge by its link index keeps two links between the same pair of cards as
            // separate edges.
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
    bool layered_ = true;
    std::map<std::string, Agnode_t*> nodes_;
};

// Counts the cards across all equipments to choose between the layered layout and the structure
// layout.
size_t cardCount(const System& system) {
    size_t count = 0;
    for (const auto& equipment : system.equipments)
        count += equipment->cards.size();
    return count;
}

} // namespace

std::string cardNodeId(const std::string& cardName) { return "card:" + cardName; }

std::string linkEdgeId(size_t linkIndex) { return "link:" + std::to_string(linkIndex); }

Agraph_t* buildBenchGraph(const System& system, bool layered) { return GraphBuilder(system).build(layered); }

std::string renderBenchSvg(const System& system) {
    std::unique_ptr<GVC_t, ContextFree> context(gvContextPlugins(graphvizPlugins(), 0));
    // For example, 81 cards exceed the limit of 80 and get the structure layout; 80 cards still
    // get the layered one.
    if (cardCount(system) > LAYERED_LAYOUT_MAX_CARDS)
        return renderStructureSvg(context.get(), system);
    std::unique_ptr<Agraph_t, GraphClose> graph(buildBenchGraph(system, true));
    layOut(context.get(), graph.get(), LAYERED_ENGINE);
    const LayoutHold layout(context.get(), graph.get());
    return renderSvgElement(context.get(), graph.get());
}

} // namespace mwr
