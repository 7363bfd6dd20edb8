#pragma once
// On a large bench the hosts of a switching card fold into one node beside it ("9 hosts"),
// which the page opens on a click: the switching network stays readable at any size.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace mwr {

class System;

struct HostFold {
    std::string switchingCard; // "EQUIPMENT.CARD"
    std::vector<std::string> hosts;
};

struct HostFolding {
    std::vector<HostFold> folds;              // in the order of the switching cards
    std::map<std::string, size_t> foldOfHost; // host card to its fold's position
};

// Each KorvanPCI card cabled to a switching card joins the fold of the first such card its
// cables reach, in the bench's link order.
HostFolding foldHosts(const System& system);

// "1 host", "9 hosts".
std::string foldLabel(size_t hosts);

// The SVG ids and classes the page's script looks for: the fold node "fold:SWITCHING_CARD"
// with the classes "fold fold-N", its cable "fold-edge:N"; the folded cards and their links
// have the classes "folded fold-N".
std::string foldNodeId(const std::string& switchingCard);
std::string foldEdgeId(size_t fold);
std::string foldClass(size_t fold);

} // namespace mwr
