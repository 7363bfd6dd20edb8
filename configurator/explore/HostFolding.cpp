/*
 * Groups the KorvanPCI host cards under the switching card they are cabled to. A first pass over
 * the links records, for each host, the first switching card it reaches. A second pass opens one
 * fold per switching card in bench order. A third pass adds the hosts to those folds in bench
 * order, so each fold's hosts follow the order of the cards, not of the links.
 */
#include "explore/HostFolding.h"

#include "explore/BenchShape.h"
#include "model/System.h"

namespace mwr {

HostFolding foldHosts(const System& system) {
    const std::vector<NamedCard> cards = cardsOf(system);
    std::map<std::string, TYPE_CARD> types;
    for (const NamedCard& card : cards)
        types[card.name] = card.card->type;
    auto typeOf = [&types](const std::string& card) {
        const auto found = types.find(card);
        // A port naming a card the system does not hold reads as Extern, so such a link folds
        // nothing.
        return found != types.end() ? found->second : TYPE_CARD::Extern;
    };
    std::map<std::string, std::string> switchOfHost;
    for (const System::Link& link : system.links) {
        const std::string a = cardOf(link.first);
        const std::string b = cardOf(link.second);
        if (typeOf(a) == TYPE_CARD::KorvanPCI && isSwitchingCard(typeOf(b)))
            switchOfHost.emplace(a, b);
        if (typeOf(b) == TYPE_CARD::KorvanPCI && isSwitchingCard(typeOf(a)))
            switchOfHost.emplace(b, a);
    }
    HostFolding folding;
    std::map<std::string, size_t> foldOfSwitch;
    for (const NamedCard& card : cards)
        if (isSwitchingCard(card.card->type)) {
            foldOfSwitch[card.name] = folding.folds.size();
            folding.folds.push_back({card.name, {}});
        }
    for (const NamedCard& card : cards) {
        const auto host = switchOfHost.find(card.name);
        if (host == switchOfHost.end())
            continue;
        // at finds every switching card here, because each value in switchOfHost passed
        // isSwitchingCard and so was given a fold above.
        const size_t fold = foldOfSwitch.at(host->second);
        folding.folds[fold].hosts.push_back(host->first);
        folding.foldOfHost[host->first] = fold;
    }
    return folding;
}

// Example: 1 gives "1 host"; 0 and 9 give "0 hosts" and "9 hosts".
std::string foldLabel(size_t hosts) { return std::to_string(hosts) + (hosts == 1 ? " host" : " hosts"); }

std::string foldNodeId(const std::string& switchingCard) { return "fold:" + switchingCard; }

std::string foldEdgeId(size_t fold) { return "fold-edge:" + std::to_string(fold); }

// N is the fold's position, so the same N links the fold node's class, its edge id and the class
// of its folded cards.
std::string foldClass(size_t fold) { return "fold-" + std::to_string(fold); }

} // namespace mwr
