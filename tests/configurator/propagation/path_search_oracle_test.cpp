// The path search leaves out branches that cannot reach the destination; the paths it finds,
// and their order, must be those of the plain depth-first search. This test keeps a plain
// version of the search and compares both on a meshed bench.
#include "bench_helpers.h"

#include <gtest/gtest.h>

namespace mwr::test {
namespace {

// Returns the first port of the card, in port order, with the given type, or null when there is
// none.
Port* firstOfType(const Card& card, e_port_type type) {
    for (const auto& port : card.ports)
        if (port->type == type)
            return port.get();
    return nullptr;
}

// On a KorvanPCI card the path goes to the PCI port and then from the PCI port to itself. On any
// other card one hop goes to the ARM port. A KorvanPCI card without a PCI port gets no hop, even
// when it has an ARM port.
void enterProcessor(const Card& card, Port* in, Path& path) {
    if (card.type == TYPE_CARD::KorvanPCI) {
        if (Port* pci = firstOfType(card, e_port_type::PCI)) {
            path.push_back({in, pci});
            path.push_back({pci, pci});
        }
    } else if (Port* arm = firstOfType(card, e_port_type::ARM)) {
        path.push_back({in, arm});
    }
}

// The search as written for ordinary and configuration routes: copies at every branch,
// names compared as names, links looked up in link order.
bool plainSearch(System& system, const Route& route, Equipment* equipment, Card* card, Port* in,
                 const PathName& destination, Path current, std::vector<PathName> visited, PathList& found) {
    // A card already on this branch ends the call with false, which keeps the recursion from
    // circling the ring forever.
    const PathName cardName(equipment->name, card->name, "");
    for (const PathName& seen : visited)
        if (seen == cardName)
            return false;
    // Only a configuration route may end at a whole card, with a last hop from the entry port to
    // nothing.
    if (cardName == destination && route.isConfigRoute) {
        current.push_back({in, nullptr});
        found.push_back(current);
        return true;
    }
    if (PathName(equipment->name, card->name, in->name) == destination) {
        enterProcessor(*card, in, current);
        found.push_back(current);
        return true;
    }
    // The card is marked after the destination checks and on this call's own copy, so only the
    // calls below this one see it.
    visited.push_back(cardName);
    // First pass: a destination on one of this card's ports, or just across that port's link, ends
    // the call with one path and no branching. Leaving by the entry port is refused here but not
    // in the second pass.
    for (const auto& out : card->ports) {
        if (!in->canPropagateTo(out.get()) || out->name == in->name)
            continue;
        const PathName outName(equipment->name, card->name, out->name);
        if (outName == destination) {
            current.push_back({in, out.get()});
            if (out->type == e_port_type::PCI)
                current.push_back({out.get(), out.get()});
            found.push_back(current);
            return true;
        }
        const PathName linked = system.getPortLinked(outName);
        if (linked == destination) {
            current.push_back({in, out.get()});
            enterProcessor(*system.getCardForPathName(linked), system.getPortForPathname(linked), current);
            found.push_back(current);
            return true;
        }
    }
    // Second pass: each allowed, linked port is tried in port order on its own copy of the path.
    // found gathers the paths of all branches in that order, and true means that any branch found
    // one.
    bool result = false;
    for (const auto& out : card->ports) {
        if (!in->canPropagateTo(out.get()))
            continue;
        Path branch = current;
        const PathName linked = system.getPortLinked(PathName(equipment->name, card->name, out->name));
        if (linked.isEmpty())
            continue;
        Equipment* nextEquipment = system.findEquipment(linked.equipment);
        Card* next = nextEquipment->findCard(linked.card);
        Port* entry = next->findPort(linked.port);
        // A KORVAN link between two non-Extern cards is crossed by a backbone port only if its
        // linkedPort is set, and by any other port only if one side is a KorvanPCI card. The
        // bench's N link joins two switches without a backbone flag, so it is never taken.
        if (out->type == e_port_type::KORVAN && card->type != TYPE_CARD::Extern &&
            next->type != TYPE_CARD::Extern) {
            const bool pci = card->type == TYPE_CARD::KorvanPCI || next->type == TYPE_CARD::KorvanPCI;
            if (out->isBackbone ? out->linkedPort == nullptr : !pci)
                continue;
        }
        if (card->isBenchCard())
            branch.push_back({in, out.get()});
        if (plainSearch(system, route, nextEquipment, next, entry, destination, branch, visited, found))
            result = true;
    }
    return result;
}

// Writes one line per path of in>out port names, with "-" for a null end. Equal texts mean the
// same paths in the same order.
std::string describe(const PathList& paths) {
    std::string text;
    for (const Path& path : paths) {
        for (const Hop& hop : path)
            text += (hop.in ? hop.in->name : "-") + ">" + (hop.out ? hop.out->name : "-") + " ";
        text += "\n";
    }
    return text;
}

// Six switches in a ring with chords, two hosts on each, an external card bridging two
// switches, a restrictive port and a link between switches that the search may not take.
std::string meshedBench() {
    std::string bench;
    // R0 of each switch links to R1 of the next, with S5 linking back to S0. Switches 0 to 2 link
    // C0 to C1 of the switch three ahead. Only the H1 port of S2 gets the list naming R0 and C0.
    for (int s = 0; s < 6; ++s) {
        const std::string sw = "S" + std::to_string(s);
        bench += "card " + sw +
                 ".C KorvanBS ARM:ARM:0 R0:KORVAN:1:bb R1:KORVAN:2:bb "
                 "C0:KORVAN:3:bb C1:KORVAN:4:bb H0:KORVAN:6 H1:KORVAN:7" +
                 (s == 2 ? std::string(":only=R0|C0") : "") + " X:KORVAN:8 N:KORVAN:9\n";
        bench += "link " + sw + ".C.R0 S" + std::to_string((s + 1) % 6) + ".C.R1\n";
        if (s < 3)
            bench += "link " + sw + ".C.C0 S" + std::to_string(s + 3) + ".C.C1\n";
        for (int h = 0; h < 2; ++h) {
            const std::string host = "H" + std::to_string(s) + std::to_string(h);
            bench += "card " + host + ".C KorvanPCI PCI:PCI:0 K:KORVAN:1\n";
            bench += "link " + host + ".C.K " + sw + ".C.H" + std::to_string(h) + "\n";
        }
    }
    bench += "card X.E Extern A:KORVAN:1 B:KORVAN:2\nlink X.E.A S1.C.X\nlink X.E.B S4.C.X\n";
    bench += "link S0.C.N S5.C.N\n";
    return bench;
}

TEST(PathSearchOracle, SamePathsInTheSameOrder) {
    auto system = buildBench(meshedBench());
    system->setupLinks();
    std::vector<PathName> destinations;
    // Each card is a destination as a whole, and also by its PCI and ARM ports where it has them.
    for (const auto& equipment : system->equipments)
        for (const auto& card : equipment->cards) {
            destinations.emplace_back(equipment->name, card->name, "");
            if (Port* pci = firstOfType(*card, e_port_type::PCI))
                destinations.emplace_back(equipment->name, card->name, pci->name);
            if (Port* arm = firstOfType(*card, e_port_type::ARM))
                destinations.emplace_back(equipment->name, card->name, arm->name);
        }
    Route traffic, config;
    config.isConfigRoute = true;
    size_t compared = 0;
    // Each equipment whose first card is KorvanPCI starts the search on the card linked to its
    // first KORVAN port. The hop from PCI to that port is already in the path, and its own card is
    // already visited.
    for (const auto& equipment : system->equipments) {
        Card* source = equipment->cards.front().get();
        if (source->type != TYPE_CARD::KorvanPCI)
            continue;
        Port* start = firstOfType(*source, e_port_type::KORVAN);
        const PathName linked = system->getPortLinked(PathName(equipment->name, source->name, start->name));
        Equipment* nextEquipment = system->findEquipment(linked.equipment);
        Card* next = nextEquipment->findCard(linked.card);
        Port* entry = next->findPort(linked.port);
        const Path prefix{{firstOfType(*source, e_port_type::PCI), start}};
        const std::vector<PathName> visited{PathName(equipment->name, source->name, "")};
        for (const PathName& destination : destinations)
            for (Route* route : {&traffic, &config}) {
                SCOPED_TRACE(equipment->name + " to " + destination.asString());
                PathList expected, actual;
                const bool expectedResult = plainSearch(*system, *route, nextEquipment, next, entry,
                                                        destination, prefix, visited, expected);
                const bool actualResult = system->findPaths(*route, nextEquipment, next, entry, destination,
                                                            prefix, visited, actual);
                ASSERT_EQ(describe(actual), describe(expected));
                ASSERT_EQ(actualResult, expectedResult);
                compared += expected.size();
            }
    }
    // Keeps the test from passing on searches that find little or nothing.
    EXPECT_GT(compared, 1000u);
}

} // namespace
} // namespace mwr::test
