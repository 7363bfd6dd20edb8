#include "explore/BenchLayout.h"

#include "explore/BenchGraph.h"
#include "explore/BenchShape.h"
#include "explore/GraphvizGraph.h"
#include "explore/HostFolding.h"
#include "model/System.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace mwr {

namespace {

// Draws every node at the place given in points, links as straight lines.
const char* const PLACED_ENGINE = "nop2";
// Folded cards stay out of sight in the picture alone; the page shows them on a click.
const char* const FOLDED_HIDDEN = "\n<style>.folded { display: none; }</style>";
const char* const FOLDED_CLASS = "folded";
// Points between a ring card and the leaves moved out of it.
const double LEAF_GAP = 10;

struct Place {
    double x;
    double y;
};

using Places = std::map<std::string, Place>;

// The frame's node of a card: its fold's when folded, its own otherwise.
class FrameNames {
public:
    explicit FrameNames(const HostFolding& folding) : folding_(folding) {}

    std::string of(const std::string& card) const {
        const auto fold = folding_.foldOfHost.find(card);
        return fold == folding_.foldOfHost.end() ? card
                                                 : foldNodeId(folding_.folds[fold->second].switchingCard);
    }

private:
    const HostFolding& folding_;
};

void setEngineAttributes(Agraph_t* frame, const char* engine) {
    const std::string name = engine;
    if (name == "neato") {
        setAttribute(frame, "overlap", "false");
        setAttribute(frame, "sep", "+12");
    } else if (name == "dot") {
        setAttribute(frame, "nodesep", "0.3");
    } else {
        setAttribute(frame, "mindist", "0.5");
    }
}

// The frame: the cards that are not folded, one node per fold, and the cables between them,
// each pair once. Its nodes have the labels of the bench's nodes, hence their sizes.
Agraph_t* buildFrame(const System& system, Agraph_t* bench, const HostFolding& folding) {
    Agraph_t* frame = agopen(graphText("frame"), Agundirected, nullptr);
    agattr(frame, AGNODE, graphText("fontname"), graphText("Helvetica"));
    agattr(frame, AGNODE, graphText("shape"), graphText("box"));
    for (const NamedCard& card : cardsOf(system))
        if (folding.foldOfHost.count(card.name) == 0) {
            Agnode_t* node = agnode(frame, graphText(card.name), 1);
            setAttribute(node, "label", attributeOf(agnode(bench, graphText(card.name), 0), "label"));
        }
    for (const HostFold& fold : folding.folds)
        if (!fold.hosts.empty()) {
            Agnode_t* node = agnode(frame, graphText(foldNodeId(fold.switchingCard)), 1);
            setAttribute(node, "label", foldLabel(fold.hosts.size()));
        }
    const FrameNames names(folding);
    std::set<std::pair<std::string, std::string>> cables;
    auto cable = [&](const std::string& a, const std::string& b) {
        if (a != b && cables.insert(std::minmax(a, b)).second)
            agedge(frame, agnode(frame, graphText(a), 0), agnode(frame, graphText(b), 0), nullptr, 1);
    };
    for (const System::Link& link : system.links)
        cable(names.of(cardOf(link.first)), names.of(cardOf(link.second)));
    for (const HostFold& fold : folding.folds)
        if (!fold.hosts.empty())
            cable(fold.switchingCard, foldNodeId(fold.switchingCard));
    return frame;
}

// Half the diagonal of the node's box, in points: no box of that size around it overlaps
// another one beyond the sum of the two.
double reachOf(Agnode_t* node) { return std::hypot(ND_width(node), ND_height(node)) * POINTS_PER_INCH / 2; }

// circo sets the leaves of a ring card (its fold, its Extern devices) close to it, where wide
// boxes overlap; they go straight out from the ring's middle instead, one after the other.
void moveLeavesOutwards(Agraph_t* frame, const std::set<std::string>& ringCards, Places& places) {
    Place middle{0, 0};
    for (const std::string& card : ringCards) {
        middle.x += places.at(card).x / static_cast<double>(ringCards.size());
        middle.y += places.at(card).y / static_cast<double>(ringCards.size());
    }
    std::map<std::string, double> reached; // from a ring card's middle to its outermost leaf
    for (Agnode_t* node = agfstnode(frame); node != nullptr; node = agnxtnode(frame, node)) {
        Agedge_t* edge = agfstedge(frame, node);
        if (ringCards.count(agnameof(node)) != 0 || edge == nullptr || agdegree(frame, node, 1, 1) != 1)
            continue;
        Agnode_t* card = aghead(edge) == node ? agtail(edge) : aghead(edge);
        if (ringCards.count(agnameof(card)) == 0)
            continue;
        const Place at = places.at(agnameof(card));
        const double length = std::hypot(at.x - middle.x, at.y - middle.y);
        const Place outwards =
            length > 0 ? Place{(at.x - middle.x) / length, (at.y - middle.y) / length} : Place{0, 1};
        double& out = reached.emplace(agnameof(card), reachOf(card)).first->second;
        const double distance = out + LEAF_GAP + reachOf(node);
        places[agnameof(node)] = {at.x + outwards.x * distance, at.y + outwards.y * distance};
        out = distance + reachOf(node);
    }
}

Places placeFrame(GVC_t* context, const System& system, Agraph_t* bench, const HostFolding& folding) {
    const SwitchingNetwork network = switchingNetworkOf(system);
    const BenchShape shape = shapeOf(network);
    std::unique_ptr<Agraph_t, GraphClose> frame(buildFrame(system, bench, folding));
    const char* engine =
        layoutEngineFor(shape, static_cast<size_t>(agnnodes(frame.get())), LAYERED_LAYOUT_MAX_CARDS);
    setEngineAttributes(frame.get(), engine);
    layOut(context, frame.get(), engine);
    const LayoutHold layout(context, frame.get());
    Places places;
    for (Agnode_t* node = agfstnode(frame.get()); node != nullptr; node = agnxtnode(frame.get(), node))
        places[agnameof(node)] = {ND_coord(node).x, ND_coord(node).y};
    if (shape == BenchShape::Ring)
        moveLeavesOutwards(frame.get(), {network.cards.begin(), network.cards.end()}, places);
    return places;
}

std::string posText(const Place& place) {
    return std::to_string(place.x) + "," + std::to_string(place.y) + "!";
}

void addFolds(Agraph_t* bench, const HostFolding& folding, const Places& places) {
    for (size_t i = 0; i < folding.folds.size(); ++i) {
        const HostFold& fold = folding.folds[i];
        if (fold.hosts.empty())
            continue;
        const std::string id = foldNodeId(fold.switchingCard);
        Agnode_t* node = agnode(bench, graphText(id), 1);
        setAttribute(node, "id", id);
        setAttribute(node, "class", "fold " + foldClass(i));
        setAttribute(node, "label", foldLabel(fold.hosts.size()));
        setAttribute(node, "style", "rounded,filled,dashed");
        setAttribute(node, "fillcolor", "#ffffff");
        setAttribute(node, "pos", posText(places.at(id)));
        Agnode_t* card = agnode(bench, graphText(fold.switchingCard), 0);
        const std::string edgeId = foldEdgeId(i);
        Agedge_t* edge = agedge(bench, card, node, graphText(edgeId), 1);
        setAttribute(edge, "id", edgeId);
        setAttribute(edge, "class", "fold-edge " + foldClass(i));
        setAttribute(edge, "style", "dashed");
    }
}

// Every card at its frame node's place; folded cards on their fold, hidden, with their links.
void placeCards(const System& system, Agraph_t* bench, const HostFolding& folding, const Places& places) {
    const FrameNames names(folding);
    for (const NamedCard& card : cardsOf(system)) {
        Agnode_t* node = agnode(bench, graphText(card.name), 0);
        setAttribute(node, "pos", posText(places.at(names.of(card.name))));
        const auto fold = folding.foldOfHost.find(card.name);
        if (fold == folding.foldOfHost.end())
            continue;
        const std::string classes = std::string(FOLDED_CLASS) + " " + foldClass(fold->second);
        setAttribute(node, "class", classes);
        for (Agedge_t* edge = agfstedge(bench, node); edge != nullptr; edge = agnxtedge(bench, edge, node))
            if (attributeOf(edge, "class").empty())
                setAttribute(edge, "class", classes);
    }
}

std::string withFoldedHidden(std::string svg) {
    const size_t open = svg.find("<svg");
    const size_t end = open == std::string::npos ? std::string::npos : svg.find('>', open);
    if (end != std::string::npos)
        svg.insert(end + 1, FOLDED_HIDDEN);
    return svg;
}

} // namespace

std::string renderStructureSvg(GVC_t* context, const System& system) {
    std::unique_ptr<Agraph_t, GraphClose> bench(buildBenchGraph(system, false));
    const HostFolding folding = foldHosts(system);
    const Places places = placeFrame(context, system, bench.get(), folding);
    addFolds(bench.get(), folding, places);
    placeCards(system, bench.get(), folding, places);
    layOut(context, bench.get(), PLACED_ENGINE);
    const LayoutHold layout(context, bench.get());
    return withFoldedHidden(renderSvgElement(context, bench.get()));
}

} // namespace mwr
